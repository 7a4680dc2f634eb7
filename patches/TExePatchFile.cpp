#include "patches/TExePatchFile.h"

#include <utility>

namespace roder {

TExePatchFile::TExePatchFile(std::string gameFolder) : m_gameFolder(std::move(gameFolder)) {}

void TExePatchFile::Open()
{
    // Always baron.exe, opened for writing even to read; the attributes stay as they
    // are, so a read-only executable fails here. The name is matched case-insensitively.
    m_file.Open(platform::ResolveGamePath(m_gameFolder + "baron.exe"));
}

float TExePatchFile::ReadFloat32(std::uint32_t offset)
{
    return m_file.ReadFloat32(offset);
}

void TExePatchFile::WriteFloat32(std::uint32_t offset, long double value)
{
    m_file.WriteFloat32(offset, static_cast<float>(value)); // nearest single-precision value
}

std::uint32_t TExePatchFile::ReadUInt32(std::uint32_t offset)
{
    return m_file.ReadUInt32(offset);
}

void TExePatchFile::Close()
{
    m_file.Close();
}

bool CheckVersion(const std::string& gameFolder)
{
    TExePatchFile exe(gameFolder);
    exe.Open();
    const std::uint32_t value = exe.ReadUInt32(CheckValueOffset);
    exe.Close();
    return value == ExpectedCheckValue;
}

} // namespace roder
