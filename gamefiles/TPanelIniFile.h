#pragma once
// Section "settings" of our own roder.ini.
#include <string>

#include "gamefiles/TIniFile.h"

namespace roder {

class TPanelIniFile : public TIniFile {
public:
    explicit TPanelIniFile(const std::string& gameFolder); // "roder.ini" in that folder
    void WriteDefaults();                                  // aczoom, fxzoom, objzoom 100, mindist 2000
};

} // namespace roder
