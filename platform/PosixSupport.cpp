#include "platform/PosixSupport.h"

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <system_error>

#include "platform/InOutError.h"

namespace roder::platform {

namespace {

// Windows codes of causes that have no code of their own in the error texts.
constexpr int OperationAborted = 995; // ERROR_OPERATION_ABORTED
constexpr int DeviceError = 1117;     // ERROR_IO_DEVICE

bool IsTextCode(int code)
{
    return code == ioerr::FileNotFound || code == ioerr::PathNotFound || code == ioerr::TooManyOpenFiles ||
           code == ioerr::AccessDenied || code == ioerr::ReadBeyondEnd || code == ioerr::DiskFull;
}

bool IsSameFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

enum class TStale { Removed, Held, Failed };

// Removes what is at the name itself, never what a link there names.
bool RemoveName(const std::string& name, const struct stat& st)
{
    if (!S_ISDIR(st.st_mode))
        return ::unlink(name.c_str()) == 0 || errno == ENOENT;
    std::error_code error;
    std::filesystem::remove_all(name, error);
    errno = error.value();
    return !error;
}

bool SameInode(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// A writer holds a lock on its temporary file until the file is renamed, so a temporary
// whose lock can be taken was left by a process that died; it is removed. A writer only
// ever makes a regular file there: anything else (a FIFO would block the open, a link
// would be followed) is removed by its name. So is a second name of the target itself,
// left by a writer that died between its link and its unlink: its lock is the target's.
TStale RemoveStaleTemporary(const std::string& temp, const std::string& target)
{
    struct stat named {};
    if (::lstat(temp.c_str(), &named) != 0)
        return errno == ENOENT ? TStale::Removed : TStale::Failed; // gone meanwhile
    if (!S_ISREG(named.st_mode))
        return RemoveName(temp, named) ? TStale::Removed : TStale::Failed;
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) // gone or made something else meanwhile: looked at again
        return errno == ENOENT || errno == ELOOP ? TStale::Removed : TStale::Failed;
    TStale result = TStale::Failed;
    struct stat opened {};
    struct stat aim {};
    if (::fstat(fd, &opened) != 0)
        result = TStale::Failed;
    else if (!S_ISREG(opened.st_mode))
        result = TStale::Removed;
    else if (::stat(target.c_str(), &aim) == 0 && SameInode(opened, aim))
        result =
            !IsSameFile(fd, temp) || ::unlink(temp.c_str()) == 0 || errno == ENOENT ? TStale::Removed : TStale::Failed;
    else if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? TStale::Held : TStale::Failed;
    // Still the file of that name: its writer may have renamed it into place meanwhile.
    else if (!IsSameFile(fd, temp) || ::unlink(temp.c_str()) == 0)
        result = TStale::Removed;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

} // namespace

std::string ParentOf(const std::string& path)
{
    const auto slash = path.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return path.substr(0, slash);
}

bool IsDirectory(const std::string& path)
{
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

int WindowsCode(int err, const std::string& path)
{
    switch (err) {
    case ENOENT:
        // A missing folder on the way is "path not found" on Windows, not "file not found".
        return IsDirectory(ParentOf(path)) ? ioerr::FileNotFound : ioerr::PathNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
        return ioerr::PathNotFound;
    case EMFILE:
    case ENFILE:
        return ioerr::TooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ioerr::AccessDenied;
    case ETXTBSY: // a running program: Windows refuses it as a sharing violation
        return ioerr::SharingViolation;
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return ioerr::DiskFull;
    case EIO:
        return DeviceError;
    case EINTR:
        return OperationAborted;
    default:
        // Other errno numbers are shown as they are, unless one reads as a code above
        // (EIO is 5, "File access denied" on Windows).
        return IsTextCode(err) ? DeviceError : err;
    }
}

[[noreturn]] void Fail(int err, const std::string& path)
{
    throw TInOutError(WindowsCode(err, path));
}

bool WriteAll(int fd, const char* data, std::size_t n)
{
    while (n > 0) {
        errno = 0;
        const ssize_t put = ::write(fd, data, n);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0)
            return false;
        data += put;
        n -= static_cast<std::size_t>(put);
    }
    return true;
}

int CreateTemporary(const std::string& temp, const std::string& target, TBackoff& backoff, int access, mode_t mode)
{
    for (;;) {
        const int fd = ::open(temp.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0) {
            if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
                struct stat st {};
                const bool looked = ::fstat(fd, &st) == 0;
                if (looked && st.st_nlink > 0)
                    return fd;
                if (!looked) { // ours by every likelihood
                    DiscardTemporary(fd, temp);
                    return -1;
                }
                ::close(fd); // taken for a stale one and removed before the lock: made again
            } else if (errno != EWOULDBLOCK) {
                DiscardTemporary(fd, temp);
                return -1;
            } else {
                ::close(fd); // taken for a stale one before the lock; the other writer removes it
            }
        } else if (errno != EEXIST) {
            return -1;
        } else {
            const TStale stale = RemoveStaleTemporary(temp, target);
            if (stale == TStale::Failed)
                return -1;
            if (stale == TStale::Removed && !backoff.Expired())
                continue;
        }
        if (!backoff.Wait()) {
            errno = EWOULDBLOCK;
            return -1;
        }
    }
}

void RemoveSecondName(const std::string& temp, const std::string& target)
{
    struct stat named {};
    struct stat aim {};
    if (::lstat(temp.c_str(), &named) == 0 && S_ISREG(named.st_mode) && ::stat(target.c_str(), &aim) == 0 &&
        SameInode(named, aim))
        ::unlink(temp.c_str());
}

void DiscardTemporary(int fd, const std::string& temp)
{
    const int saved = errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink > 0)
        ::unlink(temp.c_str());
    ::close(fd);
    errno = saved;
}

int RenameNoReplace(const std::string& temp, const std::string& target)
{
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
        return 1;
    if (errno == EEXIST)
        return 0;
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP)
        return -1;
#endif
    // A file system without that rename: a hard link is made only where no name is.
    if (::link(temp.c_str(), target.c_str()) != 0)
        return errno == EEXIST ? 0 : -1;
    // Left, the temporary's name would be a second name of the target.
    if (::unlink(temp.c_str()) != 0 && errno != ENOENT)
        return -1;
    return 1;
}

bool SyncFolder(const std::string& folder)
{
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

} // namespace roder::platform
