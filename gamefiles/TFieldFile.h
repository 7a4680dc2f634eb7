#pragma once
// An existing game file reached field by field: every read or write is one positioned
// transfer of exactly the field's width, little-endian, with no buffering between
// fields. Failures throw TInOutError (see platform::TFile).
#include <cstdint>
#include <string>

#include "platform/Files.h"

namespace roder {

class TFieldFile {
public:
    // Opens an existing file for reading and writing, shared; never creates it.
    void Open(const std::string& path);

    std::uint16_t ReadUInt16(std::uint32_t offset);
    std::uint32_t ReadUInt32(std::uint32_t offset);
    float ReadFloat32(std::uint32_t offset);

    void WriteUInt16(std::uint32_t offset, std::uint16_t value);
    void WriteUInt32(std::uint32_t offset, std::uint32_t value);
    void WriteFloat32(std::uint32_t offset, float value);

    void Close();
    bool IsOpen() const noexcept { return m_file.IsOpen(); }

private:
    platform::TFile m_file; // its destructor releases a handle a failure left open
};

} // namespace roder
