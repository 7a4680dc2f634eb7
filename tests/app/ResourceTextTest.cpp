// The texts of the resource display, from what the OS reports.
#include <gtest/gtest.h>

#include "app/ResourceText.h"
#include "platform/Memory.h"

namespace roder {
namespace {

// Takes kilobytes so that the cases read like the texts they expect, and stores bytes. The largest
// total used here, 8589934592 kb, is 2^43 bytes and fits the 64-bit field.
platform::TMemoryStatus Status(std::uint64_t totalKb, std::uint64_t freeKb, const char* family = "Windows NT")
{
    platform::TMemoryStatus status;
    status.totalBytes = totalKb * 1024;
    status.availBytes = freeKb * 1024;
    status.platformFamily = family;
    return status;
}

TEST(ResourceText, NtFamilyShowsKilobytesAndTheTruncatedPercentage)
{
    struct Case {
        platform::TMemoryStatus status;
        const char* text;
    };
    platform::TMemoryStatus fractions = Status(3, 1);
    // With 1023 bytes more, 4095 bytes are still 3 kb and 2047 are still 1 kb. The expected 66
    // percent follows from those whole kilobytes, 2 of 3; taken from the bytes it would be 50.
    fractions.totalBytes += 1023; // fractions of a kilobyte dropped
    fractions.availBytes += 1023;
    // With 300 of 500 kb free exactly 40 percent is in use, yet 39 is expected. Exact integer
    // arithmetic would give 40 and fail these rows.
    const Case cases[] = {
        {Status(3, 1), "Total Memory: 3kb   Free Memory: 1kb   Percent Used: 66"},
        {Status(500, 300), "Total Memory: 500kb   Free Memory: 300kb   Percent Used: 39"},
        {Status(5000, 3000), "Total Memory: 5000kb   Free Memory: 3000kb   Percent Used: 39"},
        {fractions, "Total Memory: 3kb   Free Memory: 1kb   Percent Used: 66"},
        {Status(16318392, 0), "Total Memory: 16318392kb   Free Memory: 0kb   Percent Used: 100"},
        {Status(4, 4), "Total Memory: 4kb   Free Memory: 4kb   Percent Used: 0"},
        // Nothing reported: no division, 0 percent.
        {Status(0, 0), "Total Memory: 0kb   Free Memory: 0kb   Percent Used: 0"},
        // Beyond 32-bit counts: the true amounts, not wrapped ones.
        {Status(8589934592ull, 4294967296ull),
         "Total Memory: 8589934592kb   Free Memory: 4294967296kb   Percent Used: 50"},
        {Status(5000000000ull, 3000000000ull),
         "Total Memory: 5000000000kb   Free Memory: 3000000000kb   Percent Used: 39"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResourceText(c.status).toStdString(), c.text);
}

TEST(ResourceText, OtherFamiliesShowResourcesFreeRamAndLoad)
{
    platform::TMemoryStatus status = Status(65536, 1234, "Windows 95");
    status.freeSystemResources = 45;
    // The load is shown as reported: worked out from 1234 kb free of 65536 it would be 98, not 67.
    status.memoryLoad = 67;
    EXPECT_EQ(ResourceText(status).toStdString(), "Free System Resources: 45 %   Free RAM: 1234kb   Memory Used: 67 %");
    status.platformFamily = "(Unknown)";
    EXPECT_EQ(ResourceText(status).toStdString(), "Free System Resources: 45 %   Free RAM: 1234kb   Memory Used: 67 %");
}

TEST(ResourceText, PercentBeyond32BitsFollowsTheSameRuleAsWithin)
{
    // The same ratios inside and outside 32-bit counts give the same percentage.
    for (const auto& [t, f] : {std::pair{3ull, 1ull}, {500ull, 300ull}, {7ull, 2ull}, {1000ull, 1ull}}) {
        // Multiplying by 2^32 takes both amounts past 32 bits and leaves their ratio alone, so 500
        // and 300 must give the same percentage at either size.
        const std::uint64_t scale = 1ull << 32;
        EXPECT_EQ(MemoryPercentUsed(t * scale, f * scale), MemoryPercentUsed(t, f)) << t << "/" << f;
    }
}

} // namespace
} // namespace roder
