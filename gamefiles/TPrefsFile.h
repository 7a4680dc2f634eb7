#pragma once
// The game's binary preferences file: little-endian integers at fixed offsets.
#include <cstdint>
#include <string>

#include "gamefiles/TFieldFile.h"

namespace roder {

class TPrefsFile {
public:
    // Clears the read-only attribute (failure ignored), then opens the existing file.
    void Open(const std::string& path);
    std::int32_t ReadInt32(std::uint32_t offset);
    void WriteInt32(std::uint32_t offset, std::int32_t value);
    std::uint16_t ReadUInt16(std::uint32_t offset);
    void WriteUInt16(std::uint32_t offset, std::uint32_t value); // low 16 bits
    // Sets the read-only attribute while still open (failure ignored), then closes.
    void Close();

    // A failed handler leaves the object to its destructor, which releases the
    // handle without touching the attribute, so the file stays writable.
private:
    std::string m_path;
    TFieldFile m_file;
};

} // namespace roder
