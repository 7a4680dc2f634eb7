/*
 * Turns numbers into little-endian bytes and back at offsets the caller gives in one open file.
 * Floats pass through the 32-bit integer methods, so byte order is decided only in the integer
 * ones.
 */
#include "gamefiles/TFieldFile.h"

#include <array>
#include <cstring>

#include "platform/Files.h"

namespace roder {

void TFieldFile::Open(const std::string& path)
{
    m_file = platform::TFile::OpenExisting(path);
}

std::uint16_t TFieldFile::ReadUInt16(std::uint32_t offset)
{
    std::array<unsigned char, 2> b;
    m_file.ReadAt(offset, b.data(), b.size());
    // b[1] is promoted to int before the shift, so its bits survive: bytes 34 12 give 0x1234.
    return static_cast<std::uint16_t>(b[0] | (b[1] << 8));
}

std::uint32_t TFieldFile::ReadUInt32(std::uint32_t offset)
{
    std::array<unsigned char, 4> b;
    m_file.ReadAt(offset, b.data(), b.size());
    // The casts come before the shifts because a plain int would have its sign bit hit by a top
    // byte of 0x80 or more.
    return static_cast<std::uint32_t>(b[0]) | (static_cast<std::uint32_t>(b[1]) << 8) |
           (static_cast<std::uint32_t>(b[2]) << 16) | (static_cast<std::uint32_t>(b[3]) << 24);
}

float TFieldFile::ReadFloat32(std::uint32_t offset)
{
    const std::uint32_t bits = ReadUInt32(offset);
    float value;
    // Copies the bit pattern without converting the number: 0x3F800000 becomes 1.0f.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void TFieldFile::WriteUInt16(std::uint32_t offset, std::uint16_t value)
{
    // Each cast keeps the low eight bits, so 0x1234 is stored as 34 12 on any host.
    const std::array<unsigned char, 2> b = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8)};
    m_file.WriteAt(offset, b.data(), b.size());
}

void TFieldFile::WriteUInt32(std::uint32_t offset, std::uint32_t value)
{
    const std::array<unsigned char, 4> b = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                                            static_cast<unsigned char>(value >> 16),
                                            static_cast<unsigned char>(value >> 24)};
    m_file.WriteAt(offset, b.data(), b.size());
}

void TFieldFile::WriteFloat32(std::uint32_t offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    WriteUInt32(offset, bits);
}

void TFieldFile::Close()
{
    m_file.Close();
}

} // namespace roder
