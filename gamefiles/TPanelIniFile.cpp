/*
 * Ties TIniFile to one fixed file and section in the game folder, with defaults from a key table.
 */
#include "gamefiles/TPanelIniFile.h"

#include "gamefiles/IniKeys.h"

namespace roder {

TPanelIniFile::TPanelIniFile(const std::string& gameFolder)
    : TIniFile(IniPathInFolder(gameFolder, panelini::kFileName), panelini::kSection)
{
}

void TPanelIniFile::WriteDefaults()
{
    // Qualified because the member's own name hides the free function.
    roder::WriteDefaults(*this, panelini::kKeys);
}

} // namespace roder
