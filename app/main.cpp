// Program entry: the game folder is the program's own folder.
#include <QApplication>

#include "app/TApplicationShell.h"
#include "platform/Platform.h"
#include "services/AppTitle.h"
#include "widgets/layout/THintController.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(roder::ApplicationTitle());
    roder::InstallHintWindow(app);

    roder::TApplicationShell shell(roder::platform::ProgramFolder(), roder::TServices::Real(),
                                   roder::TWindowFactories::Default(), roder::TForm3::IntroInterval,
                                   roder::TApplicationShell::TStart::IntroFirst);
    return app.exec();
}
