#pragma once
// Lowers the x87 unit to double precision for a scope, as some graphics drivers leave
// it, to prove that the arithmetic raises it again and restores what it found.
#include <cstdint>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define RODER_TEST_HAS_X87_CONTROL 1

namespace roder::test {

inline std::uint16_t FpuControlWord()
{
    std::uint16_t word;
    __asm__ __volatile__("fnstcw %0" : "=m"(word) : : "memory");
    return word;
}

inline void SetFpuControlWord(std::uint16_t word)
{
    __asm__ __volatile__("fldcw %0" : : "m"(word) : "memory");
}

class LoweredFpuPrecision {
public:
    LoweredFpuPrecision() : m_saved(FpuControlWord())
    {
        SetFpuControlWord(static_cast<std::uint16_t>((m_saved & ~0x0300u) | 0x0200u));
    }
    ~LoweredFpuPrecision() { SetFpuControlWord(m_saved); }
    LoweredFpuPrecision(const LoweredFpuPrecision&) = delete;
    LoweredFpuPrecision& operator=(const LoweredFpuPrecision&) = delete;

    std::uint16_t Lowered() const { return static_cast<std::uint16_t>((m_saved & ~0x0300u) | 0x0200u); }

private:
    std::uint16_t m_saved;
};

} // namespace roder::test
#endif
