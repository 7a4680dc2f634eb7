#include "gamefiles/TPrefsFile.h"

#include "platform/Files.h"

namespace roder {

void TPrefsFile::Open(const std::string& path)
{
    // The game keeps the file read-only. A failure to clear the attribute is not
    // reported here: the open below then fails with its cause.
    platform::SetReadOnly(path, false);
    m_file.Open(path);
    m_path = path;
}

std::int32_t TPrefsFile::ReadInt32(std::uint32_t offset)
{
    return static_cast<std::int32_t>(m_file.ReadUInt32(offset));
}

void TPrefsFile::WriteInt32(std::uint32_t offset, std::int32_t value)
{
    m_file.WriteUInt32(offset, static_cast<std::uint32_t>(value));
}

std::uint16_t TPrefsFile::ReadUInt16(std::uint32_t offset)
{
    return m_file.ReadUInt16(offset);
}

void TPrefsFile::WriteUInt16(std::uint32_t offset, std::uint32_t value)
{
    m_file.WriteUInt16(offset, static_cast<std::uint16_t>(value));
}

void TPrefsFile::Close()
{
    // Set while the file is still open; a failure leaves it writable but is not an error.
    platform::SetReadOnly(m_path, true);
    m_file.Close();
}

} // namespace roder
