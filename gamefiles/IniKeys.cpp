/*
 * Writes INI defaults by the type each key holds, and builds the path of an INI file from a
 * folder.
 */
#include "gamefiles/IniKeys.h"

#include <stdexcept>

#include "gamefiles/TIniFile.h"
#include "platform/GamePaths.h"

namespace roder {

std::int32_t TIniKey::IntDefault() const
{
    if (const auto* number = std::get_if<std::int32_t>(&defaultValue))
        return *number;
    // Reached for a default such as 0.3, which is never rounded to an integer.
    throw std::logic_error(std::string("not an integer key: ") + name);
}

void WriteDefault(TIniFile& ini, const TIniKey& key)
{
    if (const auto* number = std::get_if<std::int32_t>(&key.defaultValue))
        ini.WriteInt(key.name, *number);
    else
        ini.WriteFloat(key.name, std::get<double>(key.defaultValue));
}

void WriteDefaults(TIniFile& ini, std::span<const TIniKey* const> keys)
{
    for (const TIniKey* key : keys)
        WriteDefault(ini, *key);
}

std::string IniPathInFolder(const std::string& folder, const char* fileName)
{
    // An empty folder yields the bare file name, a relative path; a trailing slash of either kind
    // is not doubled.
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + fileName;
    return folder + platform::PathSeparator() + fileName;
}

} // namespace roder
