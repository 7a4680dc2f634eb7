/*
 * Ties TIniFile to the simulation settings' fixed file and section, with defaults from their own
 * key table.
 */
#include "gamefiles/TSimIniFile.h"

#include "gamefiles/IniKeys.h"

namespace roder {

TSimIniFile::TSimIniFile(const std::string& gameFolder)
    : TIniFile(IniPathInFolder(gameFolder, simini::kFileName), simini::kSection)
{
}

void TSimIniFile::WriteDefaults()
{
    roder::WriteDefaults(*this, simini::kKeys);
}

} // namespace roder
