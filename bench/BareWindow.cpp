// The yardstick for the panel's start-up and memory: a bare Qt Widgets window of the intro's
// size, built with the same compiler, flags and libraries. With --rss it prints its resident
// memory in KiB once it has been on screen for a moment, and ends; sizes after --rss (WxH)
// put that many windows on screen instead of the one.
#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    std::vector<QSize> sizes;
    for (int i = 2; i < argc; ++i) {
        int w = 0, h = 0;
        if (std::sscanf(argv[i], "%dx%d", &w, &h) == 2)
            sizes.emplace_back(w, h);
    }
    if (sizes.empty())
        sizes.emplace_back(800, 600);
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QSize& size : sizes) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setWindowTitle(QStringLiteral("Bare window"));
        windows.back()->resize(size);
        windows.back()->show();
    }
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
