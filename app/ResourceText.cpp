/*
 * Turns a memory status into the one-line text of the resource display. ResourceText() converts
 * bytes to kilobytes and picks the wording by platform family. On the NT family it has
 * MemoryPercentUsed() work out the percentage.
 */
#include "app/ResourceText.h"

#include <limits>

#include "gamefiles/TInstallContext.h"
#include "platform/Memory.h"

namespace roder {

namespace {

bool FitsInt32(std::uint64_t value)
{
    return value <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max());
}

} // namespace

std::int64_t MemoryPercentUsed(std::uint64_t totalKb, std::uint64_t freeKb)
{
    // Both counts must fit: 2147483647 KB still takes the 32-bit path, one more in either takes
    // the other.
    if (FitsInt32(totalKb) && FitsInt32(freeKb))
        return PercentUsed(static_cast<std::int32_t>(totalKb), static_cast<std::int32_t>(freeKb));
    // Beyond 32-bit counts: the same rule on the true amounts rather than wrapped ones.
    return PercentUsed64(totalKb, freeKb);
}

QString ResourceText(const platform::TMemoryStatus& status)
{
    // Whole kilobytes: 1535 bytes give 1, and 1023 give 0.
    const std::uint64_t totalKb = status.totalBytes / 1024;
    const std::uint64_t freeKb = status.availBytes / 1024;
    if (status.platformFamily == "Windows NT")
        return QStringLiteral("Total Memory: %1kb   Free Memory: %2kb   Percent Used: %3")
            .arg(totalKb)
            .arg(freeKb)
            .arg(MemoryPercentUsed(totalKb, freeKb));
    // Here the percentage is the reported memoryLoad, not one worked out from the counts.
    return QStringLiteral("Free System Resources: %1 %   Free RAM: %2kb   Memory Used: %3 %")
        .arg(status.freeSystemResources)
        .arg(freeKb)
        .arg(status.memoryLoad);
}

} // namespace roder
