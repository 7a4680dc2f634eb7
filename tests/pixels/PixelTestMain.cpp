// Runs the pixel tests on a real display: an X server (the xcb platform) or the Windows desktop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyle>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && platform != QLatin1String("windows")) {
        fprintf(stderr, "pixel tests: need a real screen, not the \"%s\" platform\n", qPrintable(platform));
        return 2;
    }
    printf("pixels: platform %s, style %s\n", qPrintable(platform), qPrintable(QApplication::style()->name()));
    // A steady text cursor: the screen and the window's own drawing then agree at any moment.
    QApplication::setCursorFlashTime(0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
