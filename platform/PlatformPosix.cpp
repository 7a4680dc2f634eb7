// POSIX side of the platform layer. Errors carry the Windows codes the rest of the
// program reports, so a Linux player sees the same texts as a Windows one.
#include "platform/Platform.h"

#include <dirent.h>
#include <fcntl.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <strings.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "platform/InOutError.h"
#include "platform/TBackoff.h"

namespace roder::platform {

namespace {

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

// Windows codes of causes that have no code of their own in the error texts.
constexpr int OperationAborted = 995; // ERROR_OPERATION_ABORTED
constexpr int DeviceError = 1117;     // ERROR_IO_DEVICE

bool IsTextCode(int code)
{
    return code == ioerr::FileNotFound || code == ioerr::PathNotFound || code == ioerr::TooManyOpenFiles ||
           code == ioerr::AccessDenied || code == ioerr::ReadBeyondEnd || code == ioerr::DiskFull;
}

// Maps errno to the Windows code of the same cause.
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

bool EqualNoCase(const std::string& a, const char* b)
{
    return ::strcasecmp(a.c_str(), b) == 0;
}

// The name of an entry of folder that matches name without regard to ASCII case.
bool FindNoCase(const std::string& folder, const std::string& name, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool ok = false;
    while (const dirent* entry = ::readdir(dir)) {
        if (EqualNoCase(name, entry->d_name)) {
            found = entry->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

bool Exists(const std::string& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// "x/../y" is "y" and "./y" is "y", as Windows reads a path, whether or not x exists;
// doubled separators count once.
std::string CollapseDots(const std::string& path)
{
    const bool rooted = path[0] == '/';
    const bool trailing = path.size() > 1 && path.back() == '/';
    std::vector<std::string> parts;
    for (std::size_t pos = 0; pos <= path.size();) {
        std::size_t next = path.find('/', pos);
        if (next == std::string::npos)
            next = path.size();
        const std::string part = path.substr(pos, next - pos);
        if (part == "..") {
            if (!parts.empty() && parts.back() != "..")
                parts.pop_back();
            else if (!rooted)
                parts.push_back(part);
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        pos = next + 1;
    }
    if (parts.empty())
        return rooted ? "/" : ".";
    std::string result = rooted ? "/" : "";
    for (std::size_t i = 0; i < parts.size(); ++i)
        result += (i > 0 ? "/" : "") + parts[i];
    return trailing ? result + '/' : result;
}

// The whole buffer, however many calls it takes; false on any failure, with errno 0 when
// a write took nothing.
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

bool IsSameFile(int fd, const std::string& path)
{
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
           opened.st_ino == named.st_ino;
}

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

enum class TStale { Removed, Held, Failed };

// A writer holds a lock on its temporary file until the file is renamed, so a temporary
// whose lock can be taken was left by a process that died; it is removed.
TStale RemoveStaleTemporary(const std::string& temp)
{
    const int fd = ::open(temp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? TStale::Removed : TStale::Failed; // gone meanwhile
    TStale result = TStale::Failed;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        result = errno == EWOULDBLOCK ? TStale::Held : TStale::Failed;
    // Still the file of that name: its writer may have renamed it into place meanwhile.
    else if (!IsSameFile(fd, temp) || ::unlink(temp.c_str()) == 0)
        result = TStale::Removed;
    const int saved = errno;
    ::close(fd);
    errno = saved;
    return result;
}

// Removes the temporary we created and close the descriptor, keeping errno. Only a
// file still linked is ours at that name: temporaries are made under one name only,
// and one that another writer took for a stale one has no name any more.
void DiscardTemporary(int fd, const std::string& temp)
{
    const int saved = errno;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || st.st_nlink > 0)
        ::unlink(temp.c_str());
    ::close(fd);
    errno = saved;
}

// The temporary file, created exclusively and locked; -1 on failure. One that a live
// writer holds is waited for.
int CreateTemporary(const std::string& temp, TBackoff& backoff, int access = O_WRONLY, mode_t mode = 0666)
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
            const TStale stale = RemoveStaleTemporary(temp);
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

// A descriptor closed on every way out.
struct TDescriptor {
    int fd = -1;
    ~TDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Renames temp to target unless target exists: 1 when renamed, 0 (temp left) when the
// target exists, -1 with errno on failure.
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
    ::unlink(temp.c_str());
    return 1;
}

// The process's umask, read without changing it where the kernel tells it.
mode_t ProcessUmask()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::strtoul(line.c_str() + 6, nullptr, 8));
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

// Makes a rename in the folder durable. A file system that cannot sync folders says EINVAL.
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

} // namespace

// --- TFile ---------------------------------------------------------------------

TFile::~TFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

TFile::TFile(TFile&& other) noexcept : m_fd(other.m_fd)
{
    other.m_fd = -1;
}

TFile& TFile::operator=(TFile&& other) noexcept
{
    if (this != &other) {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = other.m_fd;
        other.m_fd = -1;
    }
    return *this;
}

TFile TFile::OpenExisting(const std::string& path)
{
    if (path.find('\0') != std::string::npos) // the OS would see only the part before it
        throw TInOutError(ioerr::PathNotFound);
    const std::string resolved = ResolveGamePath(path);
    if (resolved.empty())
        throw TInOutError(ioerr::FileNotFound);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0)
        Fail(errno, resolved);
    if (S_ISDIR(st.st_mode))
        throw TInOutError(ioerr::AccessDenied);
    // Windows refuses write access to a read-only file even to administrators; root
    // would get it here, so the attribute is checked by hand.
    if ((st.st_mode & S_IWUSR) == 0)
        throw TInOutError(ioerr::AccessDenied);
    const int fd = ::open(resolved.c_str(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        Fail(errno, resolved);
    TFile file;
    file.m_fd = fd;
    return file;
}

void TFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    if (m_fd < 0)
        throw TInOutError(ioerr::FileNotOpen);
    const ssize_t got = ::pread(m_fd, buffer, n, static_cast<off_t>(offset));
    if (got < 0)
        Fail(errno, "");
    if (static_cast<std::size_t>(got) != n)
        throw TInOutError(ioerr::ReadBeyondEnd);
}

void TFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    if (m_fd < 0)
        throw TInOutError(ioerr::FileNotOpen);
    const ssize_t put = ::pwrite(m_fd, buffer, n, static_cast<off_t>(offset));
    if (put < 0)
        Fail(errno, "");
    if (static_cast<std::size_t>(put) != n)
        throw TInOutError(ioerr::DiskFull);
}

void TFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0)
        Fail(errno, "");
}

bool TFile::IsOpen() const noexcept
{
    return m_fd >= 0;
}

// --- paths -----------------------------------------------------------------------

std::string ResolveGamePath(const std::string& path)
{
    std::string unixPath = path;
    for (char& c : unixPath)
        if (c == '\\')
            c = '/';
    if (unixPath.empty() || Exists(unixPath))
        return unixPath;
    unixPath = CollapseDots(unixPath);

    // Walk the components; each that does not exist as written is looked up without
    // regard to case. Once one is not found at all, the rest stays as written.
    std::string result = unixPath[0] == '/' ? "/" : "";
    std::size_t pos = unixPath[0] == '/' ? 1 : 0;
    bool matching = true;
    while (pos <= unixPath.size()) {
        std::size_t next = unixPath.find('/', pos);
        if (next == std::string::npos)
            next = unixPath.size();
        std::string part = unixPath.substr(pos, next - pos);
        if (!part.empty()) {
            const std::string folder = result.empty() ? "" : result;
            std::string candidate = folder + part;
            if (matching && !Exists(candidate) && part != "." && part != "..") {
                std::string found;
                if (FindNoCase(folder.empty() ? "." : folder, part, found))
                    candidate = folder + found;
                else
                    matching = false;
            }
            result = candidate;
        }
        if (next < unixPath.size())
            result += '/';
        pos = next + 1;
    }
    return result;
}

TPathKind ProbePath(const std::string& path)
{
    struct stat st {};
    if (::stat(ResolveGamePath(path).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TPathKind::Missing : TPathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return TPathKind::File;
    return S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::Other;
}

bool FileExists(const std::string& path)
{
    return ProbePath(path) == TPathKind::File;
}

bool DirectoryExists(const std::string& path)
{
    return IsDirectory(ResolveGamePath(path));
}

bool GetReadOnly(const std::string& path, bool& readOnly)
{
    struct stat st {};
    if (::stat(ResolveGamePath(path).c_str(), &st) != 0)
        return false;
    readOnly = (st.st_mode & S_IWUSR) == 0;
    return true;
}

bool SetReadOnly(const std::string& path, bool readOnly)
{
    const std::string resolved = ResolveGamePath(path);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0)
        return false;
    const mode_t mode = st.st_mode & 07777;
    constexpr mode_t anyWrite = S_IWUSR | S_IWGRP | S_IWOTH;
    // No bit of its own: as the compatibility layer does, writable means written by the
    // owner, and by the group and others where they may read, as far as the umask lets.
    const mode_t readers = mode & (S_IRGRP | S_IROTH);
    const mode_t writable = mode | S_IWUSR | ((readers >> 1) & ~ProcessUmask());
    return ::chmod(resolved.c_str(), readOnly ? (mode & ~anyWrite) : writable) == 0;
}

namespace {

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
        held.fd = ::open(target.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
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
    const int fd = CreateTemporary(temp, backoff);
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

bool Replace(const std::string& path, const TTextChange& change, bool read)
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

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    const int fd = ::open(ResolveGamePath(path).c_str(), O_RDONLY | O_CLOEXEC);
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

bool UpdateFileAtomically(const std::string& path, const TTextChange& change)
{
    return Replace(path, change, true);
}

bool ReplaceFileAtomically(const std::string& path, const std::string& contents)
{
    return Replace(
        path, [&](const std::string*) { return std::optional<std::string>(contents); }, false);
}

void ReturnLargeBlocksToTheSystem()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 256 * 1024); // a fixed limit: no longer raised on the fly
#endif
}

std::string ProgramFolder()
{
    char buffer[PATH_MAX + 1];
    const ssize_t n = ::readlink("/proc/self/exe", buffer, PATH_MAX);
    if (n <= 0)
        return "./";
    std::string exe(buffer, static_cast<std::size_t>(n));
    return exe.substr(0, exe.find_last_of('/') + 1);
}

char PathSeparator()
{
    return '/';
}

// --- checked copies and files in use ---------------------------------------------------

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

// The device and inode of a file as a line of /proc/<pid>/maps names them:
// "start-end perms offset major:minor inode path", the device in hex of two digits or more.
std::string MapsToken(const struct stat& file)
{
    char token[64];
    std::snprintf(token, sizeof token, " %02x:%02x %llu ", major(file.st_dev), minor(file.st_dev),
                  static_cast<unsigned long long>(file.st_ino));
    return token;
}

bool HoldsFile(int processFolder, const struct stat& file, const std::string& mapsToken)
{
    // Descriptors are looked at relative to their folder: one lookup each, not a whole path.
    const int fdFolder = ::openat(processFolder, "fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fdFolder >= 0) {
        if (DIR* fds = ::fdopendir(fdFolder)) {
            bool found = false;
            while (const dirent* entry = ::readdir(fds)) {
                struct stat st {};
                if (entry->d_name[0] != '.' && ::fstatat(fdFolder, entry->d_name, &st, 0) == 0 &&
                    st.st_dev == file.st_dev && st.st_ino == file.st_ino) {
                    found = true;
                    break;
                }
            }
            ::closedir(fds); // closes fdFolder too
            if (found)
                return true;
        } else {
            ::close(fdFolder);
        }
    }
    // The mappings read whole and searched for the file's device and inode as the kernel
    // writes them; inode 0 (anonymous memory) never matches, as the token holds the file's.
    const int maps = ::openat(processFolder, "maps", O_RDONLY | O_CLOEXEC);
    if (maps < 0)
        return false;
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(maps, buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    ::close(maps);
    return text.find(mapsToken) != std::string::npos;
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
    if (Exists(to))
        return false;

    // One name per backup, locked while written, so a copy cut short by a crash is
    // removed by the next attempt instead of staying in the game folder.
    const std::string temp = to + TempSuffix;
    TBackoff backoff;
    TDescriptor out;
    out.fd = CreateTemporary(temp, backoff, O_RDWR, 0600);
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

bool InUseElsewhere(const std::string& path)
{
    struct stat file {};
    if (::stat(ResolveGamePath(path).c_str(), &file) != 0)
        return false; // nothing to hold; opening it will tell why
    DIR* proc = ::opendir("/proc");
    if (!proc)
        return false;
    const std::string self = std::to_string(::getpid());
    const std::string mapsToken = MapsToken(file);
    bool found = false;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos || name == self)
            continue;
        const int processFolder = ::openat(::dirfd(proc), entry->d_name, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (processFolder < 0)
            continue; // ended meanwhile, or not ours to look at
        found = HoldsFile(processFolder, file, mapsToken);
        ::close(processFolder);
        if (found)
            break;
    }
    ::closedir(proc);
    return found;
}

// --- system information ------------------------------------------------------------

TMemoryStatus QueryMemoryStatus()
{
    TMemoryStatus status;
    status.platformFamily = "Windows NT"; // a modern OS with the NT family's memory report
    std::ifstream in("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    while (in >> key >> value) {
        std::getline(in, unit);
        if (key == "MemTotal:")
            status.totalBytes = value * 1024;
        else if (key == "MemAvailable:")
            status.availBytes = value * 1024;
    }
    if (status.totalBytes > 0 && status.availBytes <= status.totalBytes)
        status.memoryLoad =
            static_cast<std::uint32_t>((status.totalBytes - status.availBytes) * 100 / status.totalBytes);
    return status;
}

// --- launcher ----------------------------------------------------------------------

std::vector<std::string> ShellOpenCommand(const std::string& file)
{
    return {"xdg-open", file};
}

bool ShellOpen(const std::string& file, const std::string& workingFolder)
{
    // A relative name is the one in the working folder (where the child runs), so its
    // letter case is matched there, not in our own current folder.
    std::string program = file;
    if (!file.empty() && file[0] != '/' && file[0] != '\\' && !workingFolder.empty()) {
        const char last = workingFolder.back();
        program = workingFolder + (last == '/' || last == '\\' ? "" : "/") + file;
    }
    const std::vector<std::string> command = ShellOpenCommand(ResolveGamePath(program));
    std::vector<char*> argv;
    for (const std::string& arg : command)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    const std::string folder = ResolveGamePath(workingFolder);

    // Detached: a grandchild in its own session, so no zombie and no tie to our exit.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return false;
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return false;
    }
    if (child == 0) {
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild != 0)
            ::_exit(grandchild < 0 ? 1 : 0);
        const int devNull = ::open("/dev/null", O_RDWR);
        if (devNull >= 0) {
            ::dup2(devNull, 0);
            ::dup2(devNull, 1);
            ::dup2(devNull, 2);
        }
        int err = 0;
        if (!folder.empty() && ::chdir(folder.c_str()) != 0)
            err = errno;
        if (err == 0) {
            ::execvp(argv[0], argv.data());
            err = errno;
        }
        [[maybe_unused]] const ssize_t w = ::write(report[1], &err, sizeof err);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    ::waitpid(child, &status, 0);
    int err = 0;
    const ssize_t got = ::read(report[0], &err, sizeof err);
    ::close(report[0]);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 && got == 0;
}

} // namespace roder::platform
