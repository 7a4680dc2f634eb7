/*
 * Compares file contents byte by byte and asks real files about their state, for use in tests.
 * OnlyChangedWithin filters the offsets that ChangedOffsets finds and turns what is left into a
 * gtest result. The guard reads the permissions when it is built and writes them back when
 * destroyed, so it must exist before MakeReadOnly or another change to the file. Read-only state
 * and open errors come through the platform layer, so a test sees what that layer reports.
 */
#include "support/FileChecks.h"

#include <algorithm>
#include <sstream>
#include <system_error>
#include <utility>

#include "platform/Files.h"

namespace roder::test {

std::vector<std::size_t> ChangedOffsets(const std::string& before, const std::string& after)
{
    std::vector<std::size_t> changed;
    const std::size_t longest = std::max(before.size(), after.size());
    // The size checks come before the indexing, so the shorter string is not read past its end:
    // "ab" against "abcd" gives 2 and 3.
    for (std::size_t i = 0; i < longest; ++i)
        if (i >= before.size() || i >= after.size() || before[i] != after[i])
            changed.push_back(i);
    return changed;
}

::testing::AssertionResult OnlyChangedWithin(const std::string& before, const std::string& after,
                                             const std::vector<ByteRange>& allowed)
{
    std::vector<std::size_t> outside;
    for (std::size_t offset : ChangedOffsets(before, after)) {
        // Ranges are half open: offset 4 with width 2 admits 4 and 5 but not 6. An empty list
        // admits nothing.
        const bool inside = std::any_of(allowed.begin(), allowed.end(), [offset](const ByteRange& r) {
            return offset >= r.offset && offset < r.offset + r.width;
        });
        if (!inside)
            outside.push_back(offset);
    }
    if (outside.empty())
        return ::testing::AssertionSuccess();
    std::ostringstream text;
    text << outside.size() << " byte(s) changed outside the allowed fields, first at";
    for (std::size_t i = 0; i < outside.size() && i < 8; ++i)
        text << ' ' << outside[i];
    if (before.size() != after.size())
        text << " (length " << before.size() << " -> " << after.size() << ')';
    return ::testing::AssertionFailure() << text.str();
}

PermissionsGuard::PermissionsGuard(std::string path)
    : m_path(std::move(path)), m_perms(std::filesystem::status(m_path).permissions())
{
}

PermissionsGuard::~PermissionsGuard()
{
    std::error_code ec;
    // A file the test has deleted is skipped, and the error_code forms keep a failed restore from
    // throwing out of the destructor.
    if (m_perms != std::filesystem::perms::unknown && std::filesystem::exists(m_path, ec))
        std::filesystem::permissions(m_path, m_perms, std::filesystem::perm_options::replace, ec);
}

bool PermissionsGuard::MakeReadOnly() const
{
    return platform::SetReadOnly(m_path, true);
}

bool IsReadOnly(const std::string& path)
{
    bool readOnly = false;
    return platform::GetReadOnly(path, readOnly) && readOnly;
}

int OpenFileCount()
{
#ifdef __linux__
    std::error_code ec;
    int count = 0;
    // The descriptor this iteration opens is counted too, so compare two counts with each other.
    for (auto it = std::filesystem::directory_iterator("/proc/self/fd", ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        ++count;
    return ec ? -1 : count;
#else
    return -1;
#endif
}

int OpenErrorCode(const std::string& path)
{
    try {
        // Only TInOutError becomes a code; another exception passes on to the caller.
        platform::TFile::OpenExisting(path);
    } catch (const TInOutError& e) {
        return e.Code();
    }
    return 0;
}

} // namespace roder::test
