// The two INI files of the program: the game's rb2sim.ini (section "baron") and our
// own roder.ini (section "settings"). The caller names the folder, never the file.
#include "gamefiles/TSimIniFile.h"

#include <variant>

#include "platform/Platform.h"

namespace roder {

namespace {

std::string InFolder(const std::string& folder, const char* fileName)
{
    if (folder.empty() || folder.back() == '/' || folder.back() == '\\')
        return folder + fileName;
    return folder + platform::PathSeparator() + fileName;
}

struct TDefaultEntry {
    const char* key;
    std::variant<std::int32_t, double> value;
};

// Written in this order when the file is created and by every gameplay save.
const TDefaultEntry kSimDefaults[] = {
    {"groundgunnernoise", 800}, {"groundgunnerbase", 25}, {"groundgunnerconvergence", 1020},
    {"tailgunnernoise", 250},   {"tailgunnerbase", 10},   {"tailgunnerconvergence", 1350},
    {"prefspanicchance", 150},  {"prefspanictime", 150},  {"bulletmassfactor", 1},
    {"takeoffinterval", 0.3},   {"prefsExpHard", 3000},   {"prefsExpEasy", 2000},
    {"prefsGHard", 3000},       {"prefsGEasy", 2000},
};

const TDefaultEntry kPanelDefaults[] = {
    {"aczoom", 100},
    {"fxzoom", 100},
    {"objzoom", 100},
    {"mindist", 2000},
};

// One key after the other; a failure stops the sequence and the keys before it stay.
template <std::size_t N> void WriteAll(TIniFile& ini, const TDefaultEntry (&entries)[N])
{
    for (const TDefaultEntry& entry : entries) {
        if (const auto* number = std::get_if<std::int32_t>(&entry.value))
            ini.WriteInt(entry.key, *number);
        else
            ini.WriteFloat(entry.key, std::get<double>(entry.value));
    }
}

} // namespace

TSimIniFile::TSimIniFile(const std::string& gameFolder) : m_ini(InFolder(gameFolder, "rb2sim.ini"), "baron") {}

std::int32_t TSimIniFile::ReadInt(const std::string& key, std::int32_t defaultValue) const
{
    return m_ini.ReadInt(key, defaultValue);
}

void TSimIniFile::WriteInt(const std::string& key, std::int32_t value)
{
    m_ini.WriteInt(key, value);
}

void TSimIniFile::WriteFloat(const std::string& key, double value)
{
    m_ini.WriteFloat(key, value);
}

void TSimIniFile::WriteDefaults()
{
    WriteAll(m_ini, kSimDefaults);
}

TPanelIniFile::TPanelIniFile(const std::string& gameFolder) : m_ini(InFolder(gameFolder, "roder.ini"), "settings") {}

std::int32_t TPanelIniFile::ReadInt(const std::string& key, std::int32_t defaultValue) const
{
    return m_ini.ReadInt(key, defaultValue);
}

void TPanelIniFile::WriteInt(const std::string& key, std::int32_t value)
{
    m_ini.WriteInt(key, value);
}

void TPanelIniFile::WriteDefaults()
{
    WriteAll(m_ini, kPanelDefaults);
}

} // namespace roder
