#pragma once
// The two float tables inside baron.exe, and the check of its build.
#include <cstdint>
#include <string>

#include "gamefiles/TFieldFile.h"

namespace roder {

inline constexpr std::uint32_t CheckValueOffset = 1580225;
inline constexpr std::uint32_t ExpectedCheckValue = 0x04010302;
inline constexpr std::uint32_t MissionTableOffset = 1580112; // 28 values
inline constexpr std::uint32_t GunnerTableOffset = 1484472;  // 11 values, not contiguous

class TExePatchFile {
public:
    // Always "baron.exe" in the game folder, whatever variant was detected.
    explicit TExePatchFile(std::string gameFolder);
    void Open(); // read and write, shared; attributes never touched
    float ReadFloat32(std::uint32_t offset);
    void WriteFloat32(std::uint32_t offset, long double value); // rounded to single
    std::uint32_t ReadUInt32(std::uint32_t offset);
    void Close();

private:
    std::string m_gameFolder;
    TFieldFile m_file;
};

// Opens, reads the check value, closes; true on the known build. File errors throw.
bool CheckVersion(const std::string& gameFolder);

} // namespace roder
