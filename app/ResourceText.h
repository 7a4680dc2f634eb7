#pragma once
// The text of the resource display. Amounts are in kilobytes (bytes / 1024, fraction
// dropped) and shown as the OS reports them, also beyond what 32 bits can count.
#include <QString>

#include <cstdint>

#include "platform/Memory.h"

namespace roder {

// trunc((1 - free / total) x 100) in 80-bit arithmetic; 0 for a total of 0.
std::int64_t MemoryPercentUsed(std::uint64_t totalKb, std::uint64_t freeKb);

// "Total Memory: <T>kb   Free Memory: <F>kb   Percent Used: <P>" on the NT family,
// "Free System Resources: <R> %   Free RAM: <F>kb   Memory Used: <L> %" elsewhere.
QString ResourceText(const platform::TMemoryStatus& status);

} // namespace roder
