#pragma once
// Puts the x87 unit into the state the game's arithmetic assumes for the length of a
// scope: 64-bit significand, round to nearest (ties to even), exceptions masked (the
// callers test for non-finite results themselves). A graphics driver or another
// library may have lowered the precision on this thread; that would change results.
// Keep the arithmetic in a function that is not inlined, so the compiler cannot
// move it across the switch.
#include <cstdint>

namespace roder {

class TExtendedPrecision {
public:
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
    TExtendedPrecision()
    {
        __asm__ __volatile__("fnstcw %0" : "=m"(m_saved) : : "memory");
        const std::uint16_t wanted = static_cast<std::uint16_t>((m_saved & ~0x0F3Fu) | 0x0300u | 0x003Fu);
        __asm__ __volatile__("fldcw %0" : : "m"(wanted) : "memory");
    }
    ~TExtendedPrecision()
    {
        __asm__ __volatile__("fldcw %0" : : "m"(m_saved));
    }
#else
    TExtendedPrecision() = default;
#endif
    TExtendedPrecision(const TExtendedPrecision&) = delete;
    TExtendedPrecision& operator=(const TExtendedPrecision&) = delete;

private:
    [[maybe_unused]] std::uint16_t m_saved = 0;
};

} // namespace roder
