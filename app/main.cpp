// Program entry: the game folder is the program's own folder.
#include <QApplication>

#include "app/SetUpApplication.h"
#include "app/TApplicationShell.h"
#include "platform/GamePaths.h"

int main(int argc, char** argv)
{
    // Declared before the shell because Qt needs the application object before any widget; reverse
    // destruction order also ends the shell first.
    QApplication app(argc, argv);
    roder::SetUpApplication(app);

    roder::TApplicationShell shell(roder::platform::ProgramFolder(), roder::TServices::Real(),
                                   roder::TWindowFactories::Default(), roder::TForm3::IntroInterval,
                                   roder::TApplicationShell::TStart::IntroFirst);
    // The shell is a local, so it lives until this loop returns.
    return app.exec();
}
