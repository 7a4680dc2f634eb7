// Files opened in place, what a path names and the read-only attribute, on POSIX. Errors
// carry the Windows codes the rest of the program reports, so a Linux player sees the same
// texts as a Windows one.
#include "platform/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>

#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "platform/PosixSupport.h"

namespace roder::platform {

namespace {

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
    if (ReadUpTo(offset, buffer, n) != n)
        throw TInOutError(ioerr::ReadBeyondEnd);
}

std::size_t TFile::ReadUpTo(std::uint64_t offset, void* buffer, std::size_t n)
{
    if (m_fd < 0)
        throw TInOutError(ioerr::FileNotOpen);
    const ssize_t got = ::pread(m_fd, buffer, n, static_cast<off_t>(offset));
    if (got < 0)
        Fail(errno, "");
    return static_cast<std::size_t>(got);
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

TPathKind ProbePath(const std::string& path)
{
    struct stat st {};
    if (::stat(ResolveGamePath(path).c_str(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? TPathKind::Missing : TPathKind::Unknown;
    if (S_ISREG(st.st_mode))
        return TPathKind::File;
    return S_ISDIR(st.st_mode) ? TPathKind::Folder : TPathKind::Other;
}

TPathKind ProbeName(const std::string& path, std::uint64_t* size)
{
    const std::string resolved = ResolveGamePath(path);
    struct stat st {};
    if (::lstat(resolved.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return TPathKind::Missing;
        Fail(errno, resolved);
    }
    if (S_ISDIR(st.st_mode))
        return TPathKind::Folder;
    if (!S_ISREG(st.st_mode))
        return TPathKind::Other;
    if (size)
        *size = static_cast<std::uint64_t>(st.st_size);
    return TPathKind::File;
}

std::uint64_t FileSize(const std::string& path)
{
    const std::string resolved = ResolveGamePath(path);
    struct stat st {};
    if (::stat(resolved.c_str(), &st) != 0)
        Fail(errno, resolved);
    return static_cast<std::uint64_t>(st.st_size);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    const std::string left = ResolveGamePath(a);
    const std::string right = ResolveGamePath(b);
    struct stat leftStat {};
    struct stat rightStat {};
    if (::stat(left.c_str(), &leftStat) != 0)
        Fail(errno, left);
    if (::stat(right.c_str(), &rightStat) != 0)
        Fail(errno, right);
    return leftStat.st_dev == rightStat.st_dev && leftStat.st_ino == rightStat.st_ino;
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

} // namespace roder::platform
