#pragma once
// Checks on real files: which bytes a step changed, and a guard that puts a file's
// permissions back (so a read-only fixture never outlives its test).
#include <gtest/gtest.h>

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/InOutError.h"

namespace roder::test {

struct ByteRange {
    std::size_t offset;
    std::size_t width;
};

// Offsets at which the two contents differ; bytes present in only one count as changed.
std::vector<std::size_t> ChangedOffsets(const std::string& before, const std::string& after);

// Success when every changed byte lies inside one of the ranges; the failure lists
// the first offending offsets.
::testing::AssertionResult OnlyChangedWithin(const std::string& before, const std::string& after,
                                             const std::vector<ByteRange>& allowed);

// The text of the error of type Error that the action raises, or "no error".
template <typename Error = TRoderError> std::string ErrorText(const std::function<void()>& action)
{
    try {
        action();
    } catch (const Error& e) {
        return e.what();
    }
    return "no error";
}

// The code of the input/output error that opening the file raises, or 0 when it opens.
int OpenErrorCode(const std::string& path);

// Remembers a file's permissions and restores them when it goes out of scope.
class PermissionsGuard {
public:
    explicit PermissionsGuard(std::string path);
    ~PermissionsGuard();
    PermissionsGuard(const PermissionsGuard&) = delete;
    PermissionsGuard& operator=(const PermissionsGuard&) = delete;

    // Sets the read-only attribute through the platform layer; false on failure.
    bool MakeReadOnly() const;

private:
    std::string m_path;
    std::filesystem::perms m_perms;
};

// The read-only attribute as the platform layer reports it (false when unreadable).
bool IsReadOnly(const std::string& path);

// How many files this process has open, to prove a handle was released; -1 where the
// OS does not tell (callers skip the check then).
int OpenFileCount();

} // namespace roder::test
