// Program entry: the game folder is the program's own folder.
#include <QApplication>

#include "app/SetUpApplication.h"
#include "app/TApplicationShell.h"
#include "platform/GamePaths.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

int main(int argc, char** argv)
{
#ifdef __GLIBC__
    // One heap for every thread, set before any starts. Qt's X event reader, the sound's
    // thread and the picture thread each had one of their own, and the blocks one thread
    // frees for another spread those heaps over more pages with every window opened.
    mallopt(M_ARENA_MAX, 1);
#endif
    QApplication app(argc, argv);
    roder::SetUpApplication(app);

    roder::TApplicationShell shell(roder::platform::ProgramFolder(), roder::TServices::Real(),
                                   roder::TWindowFactories::Default(), roder::TForm3::IntroInterval,
                                   roder::TApplicationShell::TStart::IntroFirst);
    return app.exec();
}
