#include "app/ResourceText.h"

#include <limits>

#include "gamefiles/TExtendedPrecision.h"
#include "gamefiles/TInstallContext.h"

namespace roder {

namespace {

// Out of line so the precision switch of the caller stays around it. Every count below
// 2^64 converts to long double exactly (64-bit significand).
[[gnu::noinline]] std::int64_t TruncatedPercent(std::uint64_t totalKb, std::uint64_t freeKb)
{
    const long double quotient = static_cast<long double>(freeKb) / static_cast<long double>(totalKb);
    const long double used = (1.0L - quotient) * 100.0L;
    if (used <= static_cast<long double>(std::numeric_limits<std::int64_t>::min()))
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(used);
}

bool FitsInt32(std::uint64_t value)
{
    return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

} // namespace

std::int64_t MemoryPercentUsed(std::uint64_t totalKb, std::uint64_t freeKb)
{
    if (FitsInt32(totalKb) && FitsInt32(freeKb))
        return PercentUsed(static_cast<std::int32_t>(totalKb), static_cast<std::int32_t>(freeKb));
    // Beyond 32-bit counts: the same rule on the true amounts rather than wrapped ones.
    const TExtendedPrecision precision;
    return TruncatedPercent(totalKb, freeKb);
}

QString ResourceText(const platform::TMemoryStatus& status)
{
    const std::uint64_t totalKb = status.totalBytes / 1024;
    const std::uint64_t freeKb = status.availBytes / 1024;
    if (status.platformFamily == "Windows NT")
        return QStringLiteral("Total Memory: %1kb   Free Memory: %2kb   Percent Used: %3")
            .arg(totalKb)
            .arg(freeKb)
            .arg(MemoryPercentUsed(totalKb, freeKb));
    return QStringLiteral("Free System Resources: %1 %   Free RAM: %2kb   Memory Used: %3 %")
        .arg(status.freeSystemResources)
        .arg(freeKb)
        .arg(status.memoryLoad);
}

} // namespace roder
