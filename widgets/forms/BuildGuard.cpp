/*
 * Checks the build in the game folder and, when the check fails, tells the user before reporting
 * the refusal to the caller.
 */
#include "widgets/forms/BuildGuard.h"

#include "patches/TExePatchFile.h"
#include "services/Services.h"

namespace roder {

QString UnknownBuildText()
{
    return QStringLiteral("Can not access secret info! Sorry.");
}

bool KnownBuildOrRefuse(const std::string& gameFolder, IMessageBoxes& boxes, QWidget* parent)
{
    if (CheckVersion(gameFolder))
        return true;
    boxes.Information(parent, UnknownBuildText());
    return false;
}

} // namespace roder
