// Atomic replacement of text files on POSIX: a lock held from the read to the rename, a
// locked temporary written and synced, then renamed over the target and the folder synced.
#include "platform/AtomicReplace.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/GamePaths.h"
#include "platform/PosixSupport.h"
#include "platform/TBackoff.h"

namespace roder::platform {

namespace {

// An exclusive lock on the open file, waited for while another writer holds it.
bool LockWaiting(int fd, TBackoff& backoff)
{
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return true;
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK || !backoff.Wait())
            return false; // errno still EWOULDBLOCK when the wait ran out
    }
}

// Exactly the file's size, then the end: a read that stops early or a file that changed
// meanwhile must never pass for the whole text.
bool ReadWhole(int fd, std::string& contents)
{
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))
        return false;
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t got = ::read(fd, data.data() + done, data.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    if (done != static_cast<std::size_t>(st.st_size))
        return false;
    data.resize(done);
    contents = std::move(data);
    return true;
}

// The file a path names once links are followed: a linked file is written where it lies,
// and the link stays a link.
bool LinkTarget(const std::string& path, std::string& target)
{
    target = ResolveGamePath(path);
    struct stat link {};
    if (::lstat(target.c_str(), &link) != 0)
        return errno == ENOENT;
    if (!S_ISLNK(link.st_mode))
        return true;
    char real[PATH_MAX];
    if (!::realpath(target.c_str(), real))
        return false;
    target = real;
    return true;
}

enum class TReplaced { Done, Failed, Again };

// One attempt at the replacement, from the look at the target to the folder's sync.
// Again when the target was replaced or created by another writer meanwhile.
TReplaced ReplaceOnce(const std::string& path, const TTextChange& change, bool read, TBackoff& backoff)
{
    std::string target;
    if (!LinkTarget(path, target))
        return TReplaced::Failed;
    // Only a file that is surely missing is created afresh: any other failure to look
    // would lose its permissions and owner.
    struct stat st {};
    const bool exists = ::stat(target.c_str(), &st) == 0;
    if (!exists && errno != ENOENT)
        return TReplaced::Failed;
    // The write bit for root, who may write anything; access() for a user who may not
    // write another's file, although the rename below would replace it.
    if (exists && (!S_ISREG(st.st_mode) || (st.st_mode & S_IWUSR) == 0 || ::access(target.c_str(), W_OK) != 0))
        return TReplaced::Failed;

    // Every writer locks the file from before its read until after its rename, so no one
    // replaces it with text made from contents another has replaced meanwhile. A file
    // that is not there yet has its temporary's lock instead.
    TDescriptor held;
    std::string current;
    if (exists) {
        // Never blocking: a FIFO put there since the look would hold the open.
        held.fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (held.fd < 0 || !LockWaiting(held.fd, backoff) || ::fstat(held.fd, &st) != 0)
            return TReplaced::Failed;
        struct stat named {};
        if (::stat(target.c_str(), &named) != 0)
            return errno == ENOENT ? TReplaced::Again : TReplaced::Failed;
        if (named.st_dev != st.st_dev || named.st_ino != st.st_ino)
            return TReplaced::Again; // the file we waited for is the replaced one
        if (read && !ReadWhole(held.fd, current))
            return TReplaced::Failed;
    }
    const std::optional<std::string> contents = change(exists && read ? &current : nullptr);
    if (!contents)
        return TReplaced::Done;

    const std::string temp = target + TempSuffix;
    const int fd = CreateTemporary(temp, target, backoff);
    if (fd < 0)
        return TReplaced::Failed;
    bool ok = WriteAll(fd, contents->data(), contents->size());
    // The file stays its owner's, also when root edits it; a user who may not give it
    // away keeps it as their own.
    if (ok && exists)
        ok = (::fchown(fd, st.st_uid, st.st_gid) == 0 || errno == EPERM) && ::fchmod(fd, st.st_mode & 07777) == 0;
    if (ok)
        ok = ::fsync(fd) == 0;
    // Renamed while still open and locked, so no other writer takes it for a stale one.
    // A file made meanwhile by another writer is not replaced by one made from nothing.
    TReplaced result = TReplaced::Failed;
    if (ok && exists && ::rename(temp.c_str(), target.c_str()) == 0)
        result = TReplaced::Done;
    else if (ok && !exists) {
        const int renamed = RenameNoReplace(temp, target);
        result = renamed > 0 ? TReplaced::Done : renamed == 0 ? TReplaced::Again : TReplaced::Failed;
    }
    if (result != TReplaced::Done)
        DiscardTemporary(fd, temp);
    else if (::close(fd) != 0)
        result = TReplaced::Failed;
    return result == TReplaced::Done && !SyncFolder(ParentOf(target)) ? TReplaced::Failed : result;
}

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    // Not a regular file, it is refused once open; opening must not wait for a FIFO's writer.
    const int fd = ::open(ResolveGamePath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    std::string data;
    bool ok = ReadWhole(fd, data);
    if (::close(fd) != 0)
        ok = false;
    if (ok)
        contents = std::move(data);
    return ok;
}

bool ReplaceFileWith(const std::string& path, const TTextChange& change, bool read)
{
    TBackoff backoff;
    for (;;) {
        const TReplaced result = ReplaceOnce(path, change, read, backoff);
        if (result != TReplaced::Again)
            return result == TReplaced::Done;
        if (backoff.Expired())
            return false;
    }
}

} // namespace roder::platform
