/*
 * Gives each test its own folder under the system's temporary directory and deletes it with its
 * contents on destruction. Paths are formed by appending to a root that already ends in a
 * separator. The free functions read and patch little-endian numbers in byte strings such as Read
 * returns and Write takes; the float versions pass their bit pattern through the Int32 ones.
 */
#include "support/TempFolder.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <system_error>

namespace fs = std::filesystem;

namespace roder::test {

namespace {

std::atomic<unsigned> g_counter{0};

std::string UniqueName()
{
    // Unique across the parallel processes CTest starts, and within one process.
    std::random_device rd;
    const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
    std::ostringstream name;
    // The counter separates names made in one process even if the clock value repeats.
    name << "roder-test-" << std::hex << rd() << '-' << now << '-' << g_counter++;
    return name.str();
}

void MakeWritable(const fs::path& root)
{
    std::error_code ec;
    // The root comes first, since a folder without owner read and execute rights could not be
    // listed by an ordinary user.
    fs::permissions(root, fs::perms::owner_all, fs::perm_options::add, ec);
    for (auto it = fs::recursive_directory_iterator(root, ec); it != fs::recursive_directory_iterator();
         it.increment(ec))
        fs::permissions(it->path(), fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add, ec);
}

} // namespace

TempFolder::TempFolder()
{
    const fs::path path = fs::temp_directory_path() / UniqueName();
    fs::create_directories(path);
    m_root = path.string();
    m_root += static_cast<char>(fs::path::preferred_separator);
}

TempFolder::~TempFolder()
{
    MakeWritable(m_root);
    std::error_code ec;
    fs::remove_all(m_root, ec);
}

std::string TempFolder::Path(const std::string& relative) const
{
    return m_root + relative;
}

void TempFolder::Write(const std::string& relative, const std::string& bytes) const
{
    const fs::path path = fs::path(Path(relative));
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // Binary mode keeps newline bytes unchanged, so offsets in tests match the file.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempFolder::Read(const std::string& relative) const
{
    std::ifstream in(fs::path(Path(relative)), std::ios::binary);
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

bool TempFolder::Exists(const std::string& relative) const
{
    return fs::exists(fs::path(Path(relative)));
}

std::int32_t Int32At(const std::string& bytes, std::size_t offset)
{
    std::uint32_t v = 0;
    // Starts at the highest byte: 01 02 00 00 becomes 0x0201, or 513. at() throws
    // std::out_of_range when fewer than four bytes remain.
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes.at(offset + static_cast<std::size_t>(i)));
    return static_cast<std::int32_t>(v);
}

std::uint16_t UInt16At(const std::string& bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes.at(offset)) |
                                      (static_cast<unsigned char>(bytes.at(offset + 1)) << 8));
}

float FloatAt(const std::string& bytes, std::size_t offset)
{
    const std::uint32_t bits = static_cast<std::uint32_t>(Int32At(bytes, offset));
    float f;
    // Copies the bits, as a cast would convert the number: 0x3F800000 becomes 1.0.
    std::memcpy(&f, &bits, 4);
    return f;
}

void PutInt32(std::string& bytes, std::size_t offset, std::int32_t value)
{
    // Grows a short string with zeros: two bytes patched at offset 4 end up eight long, with bytes
    // 2 and 3 zero.
    if (bytes.size() < offset + 4)
        bytes.resize(offset + 4, '\0');
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

void PutFloat(std::string& bytes, std::size_t offset, float value)
{
    std::uint32_t bits;
    std::memcpy(&bits, &value, 4);
    PutInt32(bytes, offset, static_cast<std::int32_t>(bits));
}

} // namespace roder::test
