// Files opened in place, what a path names and the read-only attribute, on Win32. Failures
// carry GetLastError() unchanged, which is what the error texts are numbered by.
#include "platform/Files.h"

#include <windows.h>

#include <string>

#include "platform/InOutError.h"
#include "platform/Win32Support.h"

namespace roder::platform {

// --- TFile ---------------------------------------------------------------------

TFile::~TFile()
{
    // Null is the one closed state: OpenExisting throws on INVALID_HANDLE_VALUE before storing it,
    // so a non-null handle here is an open one. A failing close goes unreported in a destructor;
    // call Close() where it matters.
    if (m_handle)
        win32::CloseHandle(m_handle);
}

TFile::TFile(TFile&& other) noexcept : m_handle(other.m_handle)
{
    // Ownership moves with the handle. Left in both objects, it would be closed twice, and the
    // second close could hit an unrelated handle that had been given the same value.
    other.m_handle = nullptr;
}

TFile& TFile::operator=(TFile&& other) noexcept
{
    // Moving an object onto itself would otherwise close its handle and then lose it.
    if (this != &other) {
        if (m_handle)
            win32::CloseHandle(m_handle);
        m_handle = other.m_handle;
        other.m_handle = nullptr;
    }
    return *this;
}

TFile TFile::OpenExisting(const std::string& path)
{
    if (path.empty())
        throw TInOutError(ioerr::FileNotFound);
    if (path.find('\0') != std::string::npos) // the OS would see only the part before it
        throw TInOutError(ioerr::PathNotFound);
    const std::wstring wide = WidePath(path);
    // Windows refuses write access to a read-only file (code 5) even to administrators;
    // Wine run as root would not, so the attribute is checked first as well.
    const DWORD attributes = win32::GetFileAttributesW(wide.c_str());
    // A failed query is not an error yet: CreateFileW below meets the same cause and supplies its
    // code.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw TInOutError(ioerr::AccessDenied);
    // Without FILE_SHARE_DELETE, other programs may read and write the file but not delete or
    // rename it while this handle is open.
    const HANDLE handle =
        win32::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    TFile file;
    file.m_handle = handle;
    return file;
}

void TFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    // Asking for zero bytes succeeds even at the end of the file, since 0 read equals 0 wanted.
    if (ReadUpTo(offset, buffer, n) != n)
        throw TInOutError(ioerr::ReadBeyondEnd);
}

std::size_t TFile::ReadUpTo(std::uint64_t offset, void* buffer, std::size_t n)
{
    if (!m_handle)
        throw TInOutError(ioerr::FileNotOpen);
    // ReadFile counts in 32 bits; the cast below would turn a request for 0x100000001 bytes into
    // one for 1.
    if (n > MAXDWORD)
        throw TInOutError(ERROR_INVALID_PARAMETER);
    // The position belongs to the handle, so no other transfer on this object may come between the
    // seek and the read.
    Seek(m_handle, offset);
    DWORD got = 0;
    if (!win32::ReadFile(m_handle, buffer, static_cast<DWORD>(n), &got, nullptr)) {
        // Reading at or past the end may be reported as an error instead of a zero count; both
        // mean 0 bytes here, which ReadAt turns into its own failure when n is not 0.
        if (::GetLastError() == ERROR_HANDLE_EOF)
            return 0;
        FailWithLastError();
    }
    return got;
}

void TFile::WriteAt(std::uint64_t offset, const void* buffer, std::size_t n)
{
    if (!m_handle)
        throw TInOutError(ioerr::FileNotOpen);
    if (n > MAXDWORD)
        throw TInOutError(ERROR_INVALID_PARAMETER);
    // A pointer past the end is allowed; the write fills the gap with zeros.
    Seek(m_handle, offset);
    DWORD put = 0;
    if (!win32::WriteFile(m_handle, buffer, static_cast<DWORD>(n), &put, nullptr))
        FailWithLastError();
    // The bytes that did fit stay in the file; nothing is rolled back.
    if (put != n)
        throw TInOutError(ioerr::DiskFull);
}

void TFile::Close()
{
    if (!m_handle)
        return;
    const HANDLE handle = m_handle;
    // Cleared before the close, so that if it fails and throws, the object already counts as
    // closed and the destructor does not try again. A second Close() does nothing.
    m_handle = nullptr;
    if (!win32::CloseHandle(handle))
        FailWithLastError();
}

bool TFile::IsOpen() const noexcept
{
    return m_handle != nullptr;
}

TPathKind ProbePath(const std::string& path)
{
    const DWORD attributes = win32::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsMissingError(::GetLastError()) ? TPathKind::Missing : TPathKind::Unknown;
    // Only the directory bit is looked at: whatever exists and is not a folder counts as a File.
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TPathKind::Folder : TPathKind::File;
}

TPathKind ProbeName(const std::string& path, std::uint64_t* size)
{
    // The attributes of a reparse point are its own: a link is not followed.
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!win32::GetFileAttributesExW(WidePath(path).c_str(), GetFileExInfoStandard, &data)) {
        if (IsMissingError(::GetLastError()))
            return TPathKind::Missing;
        FailWithLastError();
    }
    // Tested before the directory bit, because a link to a folder carries both.
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return TPathKind::Other;
    if ((data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return TPathKind::Folder;
    // The size comes in two 32-bit halves, widened before the shift: high 1 and low 5 give
    // 4294967301. For any other result size is left untouched.
    if (size)
        *size = (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
    return TPathKind::File;
}

std::uint64_t FileSize(const std::string& path)
{
    // Asking for the attributes alone lets the size be read even while another program holds the
    // file without sharing. A folder fails to open this way, so it throws.
    const HANDLE handle = win32::CreateFileW(WidePath(path).c_str(), FILE_READ_ATTRIBUTES,
                                             FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    LARGE_INTEGER size{};
    const bool ok = win32::GetFileSizeEx(handle, &size) != 0;
    // Saved before CloseHandle, which may overwrite the last error.
    const DWORD error = ::GetLastError();
    win32::CloseHandle(handle);
    if (!ok)
        throw TInOutError(CodeOf(error));
    return static_cast<std::uint64_t>(size.QuadPart);
}

bool IsSameFile(const std::string& a, const std::string& b)
{
    BY_HANDLE_FILE_INFORMATION left{}, right{};
    if (!FileIdentity(WidePath(a), left, true) || !FileIdentity(WidePath(b), right, true))
        FailWithLastError();
    // A file index is unique only within its volume, so the serial number has to match too.
    return left.dwVolumeSerialNumber == right.dwVolumeSerialNumber && left.nFileIndexHigh == right.nFileIndexHigh &&
           left.nFileIndexLow == right.nFileIndexLow;
}

bool FileExists(const std::string& path)
{
    return ProbePath(path) == TPathKind::File;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = win32::GetFileAttributesW(WidePath(path).c_str());
    // INVALID_FILE_ATTRIBUTES has all bits set, so without the first test a missing path would
    // pass for a folder.
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool GetReadOnly(const std::string& path, bool& readOnly)
{
    const DWORD attributes = win32::GetFileAttributesW(WidePath(path).c_str());
    // On failure readOnly keeps the caller's value.
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

bool SetReadOnly(const std::string& path, bool readOnly)
{
    const std::wstring wide = WidePath(path);
    const DWORD attributes = win32::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    // The other attributes are carried over: clearing turns 0x21 (archive, read-only) into 0x20,
    // and setting turns it back.
    return StoreAttributes(wide, readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                          : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
}

} // namespace roder::platform
