#pragma once
// Fails real file calls on purpose. The test executable that links this library
// defines the C library's file functions itself (they come first in symbol lookup, so
// calls from every library of the process arrive here) and passes each one on to the
// real function, unless it concerns a file under the watched folder and is the call
// chosen to fail. Only calls on paths under the folder, and on descriptors opened on
// them, are recorded and counted.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace roder::test::faults {

enum class TCall {
    Open,
    Read,
    Pread,
    Write,
    Pwrite,
    Fsync,
    Close,
    Rename,
    Chmod,
    Fchown,
    Stat,
    Flock,
    Futimens,
    Unlink,
    Link,
    Seek
};
inline constexpr std::size_t CallKinds = 16;
inline const char* CallName(TCall call)
{
    static const char* const names[CallKinds] = {"open",     "read",   "pread", "write",  "pwrite", "fsync",
                                                 "close",    "rename", "chmod", "fchown", "stat",   "flock",
                                                 "futimens", "unlink", "link",  "seek"};
    return names[static_cast<int>(call)];
}

struct TCallRecord {
    TCall call;
    const char* function;     // "open", "fstat"...
    std::string path;         // the file the call is about (for rename, the source)
    std::string target;       // rename's new name
    std::uint64_t offset = 0; // where a write lands
    std::string data;         // the bytes a write was given
};

// How the chosen call fails: with an errno and no effect, or, for a write, by
// transferring only the first half of its bytes.
struct TFault {
    TCall call;
    std::size_t nth; // 0-based, counting calls of that kind only
    int error = 0;   // 0: a short write
};

// Watches calls under folder (an absolute path) while it lives; one at a time.
class TFaultScope {
public:
    explicit TFaultScope(const std::string& folder);
    ~TFaultScope();
    TFaultScope(const TFaultScope&) = delete;
    TFaultScope& operator=(const TFaultScope&) = delete;

    // Each fault injected fails its call; Fired() once all of them came.
    void Inject(const TFault& fault);
    // Runs after every recorded call, with calls of its own passed through unrecorded.
    void AfterEachCall(std::function<void(std::size_t index)> hook);
    const std::vector<TCallRecord>& Calls() const;
    bool Fired() const; // the chosen calls came and failed
    // The position, within calls of its kind, of the index-th recorded call.
    std::size_t NthOfKind(std::size_t index) const;
};

// Runs action with the watch paused (test set-up and checks in between).
void Unwatched(const std::function<void()>& action);

} // namespace roder::test::faults
