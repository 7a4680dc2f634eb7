// The checked copy on POSIX: a locked temporary, compared byte for byte with the source,
// named without replacing anything, the folder synced.
#include "platform/CheckedCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/AtomicReplace.h"
#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "platform/PosixSupport.h"
#include "platform/TBackoff.h"

namespace roder::platform {

namespace {

constexpr int DataError = 23; // ERROR_CRC: the copy read back is not the source
constexpr std::size_t CopyChunk = 64 * 1024;

// Reads up to n bytes, fewer only at the end of the file.
ssize_t ReadFull(int fd, char* buffer, std::size_t n, std::uint64_t offset)
{
    std::size_t done = 0;
    while (done < n) {
        const ssize_t got = ::pread(fd, buffer + done, n - done, static_cast<off_t>(offset + done));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(done);
}

void WriteFull(int fd, const char* data, std::size_t n, const std::string& path)
{
    if (WriteAll(fd, data, n))
        return;
    if (errno != 0)
        Fail(errno, path); // a full disk and a file too big alike: "Disk full"
    throw TInOutError(ioerr::DiskFull);
}

void CopyBytes(int from, int to, const std::string& fromPath, const std::string& toPath)
{
    std::vector<char> buffer(CopyChunk);
    for (std::uint64_t offset = 0;;) {
        const ssize_t got = ReadFull(from, buffer.data(), buffer.size(), offset);
        if (got < 0)
            Fail(errno, fromPath);
        if (got == 0)
            return;
        WriteFull(to, buffer.data(), static_cast<std::size_t>(got), toPath);
        offset += static_cast<std::uint64_t>(got);
    }
}

// True when both files hold the same bytes, as read back from the file system.
bool SameBytes(int a, int b, const std::string& aPath, const std::string& bPath)
{
    std::vector<char> left(CopyChunk), right(CopyChunk);
    for (std::uint64_t offset = 0;;) {
        const ssize_t gotLeft = ReadFull(a, left.data(), left.size(), offset);
        if (gotLeft < 0)
            Fail(errno, aPath);
        const ssize_t gotRight = ReadFull(b, right.data(), right.size(), offset);
        if (gotRight < 0)
            Fail(errno, bPath);
        if (gotLeft != gotRight || std::memcmp(left.data(), right.data(), static_cast<std::size_t>(gotLeft)) != 0)
            return false;
        if (gotLeft == 0)
            return true;
        offset += static_cast<std::uint64_t>(gotLeft);
    }
}

} // namespace

bool CopyToNewFile(const std::string& source, const std::string& target)
{
    const std::string from = ResolveGamePath(source);
    const std::string to = ResolveGamePath(target);
    TDescriptor in;
    in.fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0)
        Fail(errno, from);
    struct stat st {}; // before the reads, which may move the access time
    if (::fstat(in.fd, &st) != 0)
        Fail(errno, from);
    // One name per backup, locked while written, so a copy cut short by a crash is
    // removed by the next attempt instead of staying in the game folder.
    const std::string temp = to + TempSuffix;
    if (Exists(to)) {
        RemoveSecondName(temp, to);
        return false;
    }
    TBackoff backoff;
    TDescriptor out;
    out.fd = CreateTemporary(temp, to, backoff, O_RDWR, 0600);
    if (out.fd < 0)
        Fail(errno, temp);
    try {
        CopyBytes(in.fd, out.fd, from, temp);
        if (::fsync(out.fd) != 0)
            Fail(errno, temp);
        if (!SameBytes(in.fd, out.fd, from, temp))
            throw TInOutError(DataError);
        // Owner first: giving a file away clears its set-id bits, which the mode puts back.
        // A user who may not give it away keeps it as their own.
        if (::fchown(out.fd, st.st_uid, st.st_gid) != 0 && errno != EPERM)
            Fail(errno, temp);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        if (::fchmod(out.fd, st.st_mode & 07777) != 0 || ::futimens(out.fd, times) != 0 || ::fsync(out.fd) != 0)
            Fail(errno, temp);
        // Renamed while still open and locked, so no other writer takes it for a stale one.
        const int renamed = RenameNoReplace(temp, to);
        if (renamed < 0)
            Fail(errno, to);
        if (renamed == 0) {
            DiscardTemporary(out.fd, temp);
            out.fd = -1;
            return false;
        }
        // The copy was synced and checked before the rename, so a failing close loses nothing.
        ::close(out.fd);
        out.fd = -1;
    } catch (...) {
        if (out.fd >= 0)
            DiscardTemporary(out.fd, temp);
        out.fd = -1;
        throw;
    }
    // The backup's name on the disk before the caller changes the original.
    if (!SyncFolder(ParentOf(to)))
        Fail(errno, to);
    return true;
}

} // namespace roder::platform
