#include "services/TLauncher.h"

#include "platform/Launcher.h"

namespace roder {

void TLauncher::Open(const QString& file, const QString& workingFolder)
{
    // The caller ends the program whether or not the start succeeded.
    (void)platform::ShellOpen(file.toStdString(), workingFolder.toStdString());
}

} // namespace roder
