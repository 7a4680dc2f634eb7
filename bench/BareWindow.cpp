// The yardstick for the panel's start-up and memory: a bare Qt Widgets window of the intro's
// size, built with the same compiler, flags and libraries. With --rss it prints its resident
// memory in KiB once it has been on screen for a moment, and ends.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <unistd.h>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    window.resize(800, 600);
    window.show();
    if (argc > 1 && std::strcmp(argv[1], "--rss") == 0) {
        QTimer::singleShot(500, [] {
            long pages = 0, resident = 0;
            std::ifstream("/proc/self/statm") >> pages >> resident;
            std::printf("rss_kib=%ld\n", resident * (sysconf(_SC_PAGESIZE) / 1024));
            std::fflush(stdout);
            QCoreApplication::quit();
        });
    }
    return app.exec();
}
