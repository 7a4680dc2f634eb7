#pragma once
// Section "baron" of the game's rb2sim.ini.
#include <string>

#include "gamefiles/TIniFile.h"

namespace roder {

class TSimIniFile : public TIniFile {
public:
    // Only the folder is taken from the caller: the file is always "rb2sim.ini" in it.
    explicit TSimIniFile(const std::string& gameFolder);
    void WriteDefaults(); // the fourteen keys, in order
};

} // namespace roder
