#pragma once
// Shared pieces of the fuzz targets: reading choices from the input, a scratch folder
// for real files, and a crash that names the broken property.
#include <cstddef>
#include <cstdint>
#include <string>

namespace roder::fuzz {

// Takes values from the front of the input; zeros once it is used up.
class TInput {
public:
    TInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}
    std::uint8_t Byte();
    std::uint32_t UInt32();
    std::uint32_t Below(std::uint32_t limit) { return limit == 0 ? 0 : UInt32() % limit; }
    std::int32_t InRange(std::int32_t low, std::int32_t high);
    std::string Bytes(std::size_t count);
    std::string Rest();
    std::size_t Left() const { return m_size - m_pos; }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

// A folder of this process for the target's files, on a RAM disk where there is one.
// With a trailing separator.
const std::string& ScratchFolder();

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);
void RemoveFile(const std::string& path);

// Prints the property and the details, then aborts so libFuzzer keeps the input.
[[noreturn]] void Broken(const char* property, const std::string& details = {});

} // namespace roder::fuzz
