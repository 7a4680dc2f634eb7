/*
 * Turns the fuzzer's raw bytes into numbers and strings by moving one position forward through
 * them, and wraps the file calls a target needs. A failed write ends in Broken and aborts, while a
 * file that cannot be opened reads as empty text.
 */
#include "FuzzSupport.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace roder::fuzz {

std::uint8_t TInput::Byte()
{
    return m_pos < m_size ? m_data[m_pos++] : 0;
}

std::uint32_t TInput::UInt32()
{
    std::uint32_t value = 0;
    // The first byte taken ends up highest: 01 02 and then no more input gives 0x01020000.
    for (int i = 0; i < 4; ++i)
        value = value << 8 | Byte();
    return value;
}

std::int32_t TInput::InRange(std::int32_t low, std::int32_t high)
{
    // Both ends can come out: for -2 to 3 the limit is 5 + 1 = 6, so Below adds 0 to 5.
    return low + static_cast<std::int32_t>(Below(static_cast<std::uint32_t>(high - low) + 1));
}

std::string TInput::Bytes(std::size_t count)
{
    if (count > Left())
        count = Left();
    std::string bytes(reinterpret_cast<const char*>(m_data + m_pos), count);
    m_pos += count;
    return bytes;
}

std::string TInput::Rest()
{
    return Bytes(Left());
}

const std::string& ScratchFolder()
{
    // Never destroyed: the clean-up at exit still needs it.
    static const std::string* folder = [] {
        const char* base = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        auto* path = new std::string(std::string(base) + "/roder-fuzz-" + std::to_string(::getpid()) + "/");
        ::mkdir(path->c_str(), 0700);
        // An abort skips this handler, so after Broken the scratch files stay on disk.
        std::atexit([] { [[maybe_unused]] const int rc = std::system(("rm -rf " + *folder).c_str()); });
        return path;
    }();
    return *folder;
}

void WriteFile(const std::string& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing here brings out write errors that the destructor would swallow.
    if (!out.flush())
        Broken("scratch file written", path);
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void RemoveFile(const std::string& path)
{
    ::chmod(path.c_str(), 0600);
    ::unlink(path.c_str());
}

void Broken(const char* property, const std::string& details)
{
    std::fprintf(stderr, "property broken: %s\n%s\n", property, details.c_str());
    std::abort();
}

} // namespace roder::fuzz
