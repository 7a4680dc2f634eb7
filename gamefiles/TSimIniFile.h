#pragma once
// Section "baron" of the game's rb2sim.ini, and section "settings" of our own roder.ini.
#include <cstdint>
#include <string>

#include "gamefiles/TIniFile.h"

namespace roder {

class TSimIniFile {
public:
    // Only the folder is taken from the caller: the file is always "rb2sim.ini" in it.
    explicit TSimIniFile(const std::string& gameFolder);
    std::int32_t ReadInt(const std::string& key, std::int32_t defaultValue) const;
    void WriteInt(const std::string& key, std::int32_t value);
    void WriteFloat(const std::string& key, double value);
    void WriteDefaults(); // the fourteen keys, in order
    const std::string& Path() const { return m_ini.Path(); }

private:
    TIniFile m_ini;
};

class TPanelIniFile {
public:
    explicit TPanelIniFile(const std::string& gameFolder); // "roder.ini" in that folder
    std::int32_t ReadInt(const std::string& key, std::int32_t defaultValue) const;
    void WriteInt(const std::string& key, std::int32_t value);
    void WriteDefaults(); // aczoom, fxzoom, objzoom 100, mindist 2000
    const std::string& Path() const { return m_ini.Path(); }

private:
    TIniFile m_ini;
};

} // namespace roder
