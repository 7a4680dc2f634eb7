// Win32 side of the platform layer. Paths are UTF-8 in the program and UTF-16 at
// the API; failures carry GetLastError() unchanged, which is what the error texts
// are numbered by.
#include "platform/Platform.h"

#include <windows.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "platform/InOutError.h"
#include "platform/TBackoff.h"

namespace roder::platform {

namespace {

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    if (n > 0)
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), n);
    return wide;
}

std::string Narrow(const std::wstring& wide)
{
    if (wide.empty())
        return {};
    const int size = static_cast<int>(wide.size());
    const int n = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(n), '\0');
    if (n > 0)
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, text.data(), n, nullptr, nullptr);
    return text;
}

std::wstring WidePath(const std::string& path)
{
    return Widen(ResolveGamePath(path));
}

// Both "disk full" codes read as the short write they are, and a name the file system
// rejects reads as the invalid file name it is.
int CodeOf(DWORD error)
{
    if (error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL)
        return ioerr::DiskFull;
    if (error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME)
        return ioerr::PathNotFound;
    return static_cast<int>(error);
}

[[noreturn]] void FailWithLastError()
{
    throw TInOutError(CodeOf(::GetLastError()));
}

// Positions the file pointer: the one seek before each transfer.
void Seek(HANDLE handle, std::uint64_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN))
        FailWithLastError();
}

// Attributes that SetFileAttributesW can store; the others describe the file's kind.
constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                     FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

bool StoreAttributes(const std::wstring& path, DWORD attributes)
{
    attributes &= SettableAttributes;
    return ::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) != 0;
}

bool WriteAll(HANDLE handle, const char* data, std::size_t size)
{
    while (size > 0) {
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        if (!::WriteFile(handle, data, chunk, &put, nullptr) || put == 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

bool IsRelative(const std::string& path)
{
    const bool rooted = !path.empty() && (path[0] == '\\' || path[0] == '/');
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !rooted && !drive;
}

// No such file, or no folder on the way: the only failures that mean "missing".
bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Another program holds the file for the moment.
bool IsBusyError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

} // namespace

// --- TFile ---------------------------------------------------------------------

TFile::~TFile()
{
    if (m_handle)
        ::CloseHandle(m_handle);
}

TFile::TFile(TFile&& other) noexcept : m_handle(other.m_handle)
{
    other.m_handle = nullptr;
}

TFile& TFile::operator=(TFile&& other) noexcept
{
    if (this != &other) {
        if (m_handle)
            ::CloseHandle(m_handle);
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
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        throw TInOutError(ioerr::AccessDenied);
    const HANDLE handle = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    TFile file;
    file.m_handle = handle;
    return file;
}

void TFile::ReadAt(std::uint64_t offset, void* buffer, std::size_t n)
{
    if (!m_handle)
        throw TInOutError(ioerr::FileNotOpen);
    if (n > MAXDWORD)
        throw TInOutError(ERROR_INVALID_PARAMETER);
    Seek(m_handle, offset);
    DWORD got = 0;
    if (!::ReadFile(m_handle, buffer, static_cast<DWORD>(n), &got, nullptr)) {
        if (::GetLastError() == ERROR_HANDLE_EOF)
            throw TInOutError(ioerr::ReadBeyondEnd);
        FailWithLastError();
    }
    if (got != n)
        throw TInOutError(ioerr::ReadBeyondEnd);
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
    if (!::WriteFile(m_handle, buffer, static_cast<DWORD>(n), &put, nullptr))
        FailWithLastError();
    if (put != n)
        throw TInOutError(ioerr::DiskFull);
}

void TFile::Close()
{
    if (!m_handle)
        return;
    const HANDLE handle = m_handle;
    m_handle = nullptr;
    if (!::CloseHandle(handle))
        FailWithLastError();
}

bool TFile::IsOpen() const noexcept
{
    return m_handle != nullptr;
}

// --- paths -----------------------------------------------------------------------

// Windows matches names without regard to case itself; only the separators are
// made uniform (a "\\?\" path would not take forward slashes).
std::string ResolveGamePath(const std::string& path)
{
    std::string result = path;
    for (char& c : result)
        if (c == '/')
            c = '\\';
    return result;
}

TPathKind ProbePath(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return IsMissingError(::GetLastError()) ? TPathKind::Missing : TPathKind::Unknown;
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? TPathKind::Folder : TPathKind::File;
}

bool FileExists(const std::string& path)
{
    return ProbePath(path) == TPathKind::File;
}

bool DirectoryExists(const std::string& path)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool GetReadOnly(const std::string& path, bool& readOnly)
{
    const DWORD attributes = ::GetFileAttributesW(WidePath(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    readOnly = (attributes & FILE_ATTRIBUTE_READONLY) != 0;
    return true;
}

bool SetReadOnly(const std::string& path, bool readOnly)
{
    const std::wstring wide = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return false;
    return StoreAttributes(wide, readOnly ? (attributes | FILE_ATTRIBUTE_READONLY)
                                          : (attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY)));
}

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    const HANDLE handle =
        ::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // Exactly the file's size, then the end: a read that stops early or a file that
    // changed meanwhile must never pass for the whole text.
    LARGE_INTEGER size{};
    bool ok = ::GetFileSizeEx(handle, &size) != 0 && size.QuadPart >= 0;
    std::string data;
    if (ok) {
        data.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t done = 0;
        while (ok && done < data.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
            if (!::ReadFile(handle, data.data() + done, want, &got, nullptr))
                ok = false;
            else if (got == 0)
                break;
            else
                done += got;
        }
        ok = ok && done == static_cast<std::size_t>(size.QuadPart);
        data.resize(done);
    }
    ::CloseHandle(handle);
    if (ok)
        contents = std::move(data);
    return ok;
}

namespace {

// The temporary file, created for exclusive use; it is also the lock of its target, held
// by every writer from before its read until after its rename. One that exists already
// was left by a writer that died when nobody holds it open: it is deleted and created
// afresh. A live writer holds it without sharing, so deleting fails: the file is waited
// for. Other programs may read it, as they may read the target it becomes.
HANDLE CreateTemporary(const std::wstring& temp, TBackoff& backoff, DWORD access = GENERIC_WRITE)
{
    for (;;) {
        const HANDLE handle = ::CreateFileW(temp.c_str(), access | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
        ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Gone meanwhile, renamed into place by its writer: the name is free again.
        if (::DeleteFileW(temp.c_str()) || IsMissingError(::GetLastError()))
            continue;
        if (!IsBusyError(::GetLastError()) || !backoff.Wait())
            return INVALID_HANDLE_VALUE; // the last error still tells it is held
    }
}

// Attributes and, where given, time stamps, set through the open handle (zero times stay).
bool StoreBasicInfo(HANDLE handle, DWORD attributes, const FILETIME* created = nullptr,
                    const FILETIME* accessed = nullptr, const FILETIME* written = nullptr)
{
    const auto time = [](const FILETIME* t) {
        LARGE_INTEGER value{};
        if (t) {
            value.LowPart = t->dwLowDateTime;
            value.HighPart = static_cast<LONG>(t->dwHighDateTime);
        }
        return value;
    };
    FILE_BASIC_INFO basic{};
    basic.CreationTime = time(created);
    basic.LastAccessTime = time(accessed);
    basic.LastWriteTime = time(written);
    attributes &= SettableAttributes;
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

// Deletes our temporary through its handle, so a file another writer has made under the
// name meanwhile can never be the one deleted; then closes it. Keeps the last error.
void DiscardTemporary(HANDLE handle)
{
    const DWORD error = ::GetLastError();
    StoreBasicInfo(handle, FILE_ATTRIBUTE_NORMAL);
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    ::CloseHandle(handle);
    ::SetLastError(error);
}

// The full path in the system's own form ("\??\C:\..."), which the renaming call
// takes unchanged everywhere.
std::wstring SystemPath(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return L"\\??\\" + full.substr(4);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

// Renames the open temporary to target through its handle: while the handle is open no
// other writer can take it for a stale one.
bool RenameOpenFile(HANDLE handle, const std::wstring& target, bool replace)
{
    const std::wstring name = SystemPath(target);
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), info->FileNameLength);
    return ::SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

bool Replace(const std::string& path, const TTextChange& change, bool read)
{
    const std::wstring target = WidePath(path);
    const std::wstring temp = target + Widen(TempSuffix);
    TBackoff backoff;
    const HANDLE handle = CreateTemporary(temp, backoff);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // From here on no other writer of the file reads it or replaces it.
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    const bool exists = attributes != INVALID_FILE_ATTRIBUTES;
    std::string current;
    // Only a file that is surely missing is created afresh; a read-only target stays as
    // it is, as the profile routines leave it.
    bool ok = exists ? (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_READONLY)) == 0
                     : IsMissingError(::GetLastError());
    if (ok && exists && read)
        ok = ReadWholeFile(path, current);
    std::optional<std::string> contents;
    if (ok)
        contents = change(exists && read ? &current : nullptr);
    if (!ok || !contents) {
        DiscardTemporary(handle);
        return ok;
    }
    ok = WriteAll(handle, contents->data(), contents->size()) && ::FlushFileBuffers(handle);
    // The new file takes the old one's attributes (hidden, archive...).
    if (ok && exists)
        ok = StoreBasicInfo(handle, attributes);
    // The writer before may still hold the target it has just renamed into place.
    while (ok && !RenameOpenFile(handle, target, exists))
        ok = IsBusyError(::GetLastError()) && backoff.Wait();
    if (!ok) {
        DiscardTemporary(handle);
        return false;
    }
    // The rename on the disk when the call returns.
    ok = ::FlushFileBuffers(handle) != 0;
    return ::CloseHandle(handle) && ok;
}

} // namespace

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
    // The Windows heap already gives large blocks address space of their own.
}

std::string ProgramFolder()
{
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (n == 0)
            return ".\\";
        if (n < buffer.size()) {
            buffer.resize(n);
            break;
        }
        buffer.resize(buffer.size() * 2);
    }
    const std::size_t slash = buffer.find_last_of(L"\\/");
    return Narrow(slash == std::wstring::npos ? std::wstring(L".\\") : buffer.substr(0, slash + 1));
}

char PathSeparator()
{
    return '\\';
}

// --- checked copies and files in use ---------------------------------------------------

namespace {

constexpr int DataError = ERROR_CRC; // the copy read back is not the source
constexpr DWORD CopyChunk = 64 * 1024;

// A handle closed on every way out.
struct THandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~THandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};

// Reads up to n bytes from the current position, fewer only at the end of the file.
DWORD ReadFull(HANDLE handle, char* buffer, DWORD n)
{
    DWORD done = 0;
    while (done < n) {
        DWORD got = 0;
        if (!::ReadFile(handle, buffer + done, n - done, &got, nullptr))
            FailWithLastError();
        if (got == 0)
            break;
        done += got;
    }
    return done;
}

// True when both files hold the same bytes, as read back from the file system.
bool SameBytes(HANDLE a, HANDLE b)
{
    Seek(a, 0);
    Seek(b, 0);
    std::string left(CopyChunk, '\0'), right(CopyChunk, '\0');
    for (;;) {
        const DWORD gotLeft = ReadFull(a, left.data(), CopyChunk);
        const DWORD gotRight = ReadFull(b, right.data(), CopyChunk);
        if (gotLeft != gotRight || left.compare(0, gotLeft, right, 0, gotRight) != 0)
            return false;
        if (gotLeft == 0)
            return true;
    }
}

} // namespace

bool CopyToNewFile(const std::string& source, const std::string& target)
{
    THandle in;
    in.handle = ::CreateFileW(WidePath(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in.handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    BY_HANDLE_FILE_INFORMATION info{}; // before the reads, which may move the access time
    if (!::GetFileInformationByHandle(in.handle, &info))
        FailWithLastError();
    const std::wstring to = WidePath(target);
    if (::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES)
        return false;

    // One name per backup, so a copy cut short by a crash is replaced by the next attempt.
    const std::wstring temp = to + Widen(TempSuffix);
    TBackoff backoff;
    THandle out;
    out.handle = CreateTemporary(temp, backoff, GENERIC_READ | GENERIC_WRITE);
    if (out.handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    const auto discard = [&] {
        DiscardTemporary(out.handle);
        out.handle = INVALID_HANDLE_VALUE;
    };
    try {
        std::string buffer(CopyChunk, '\0');
        for (;;) {
            const DWORD got = ReadFull(in.handle, buffer.data(), CopyChunk);
            if (got == 0)
                break;
            if (!WriteAll(out.handle, buffer.data(), got))
                FailWithLastError();
        }
        if (!::FlushFileBuffers(out.handle))
            FailWithLastError();
        if (!SameBytes(in.handle, out.handle))
            throw TInOutError(DataError);
        // The times last, as no write may follow them; the attributes with them.
        if (!StoreBasicInfo(out.handle, info.dwFileAttributes, &info.ftCreationTime, &info.ftLastAccessTime,
                            &info.ftLastWriteTime))
            FailWithLastError();
        // Renamed while still open, so no other writer takes it for a stale one; an
        // existing target makes the rename fail.
        if (!RenameOpenFile(out.handle, to, false)) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS)
                throw TInOutError(CodeOf(error));
            discard();
            return false;
        }
    } catch (...) {
        discard();
        throw;
    }
    // The backup's name on the disk before the caller changes the original.
    const bool flushed = ::FlushFileBuffers(out.handle) != 0;
    const DWORD error = ::GetLastError();
    const HANDLE handle = out.handle;
    out.handle = INVALID_HANDLE_VALUE;
    ::CloseHandle(handle); // synced and checked: a failing close loses nothing
    if (!flushed)
        throw TInOutError(CodeOf(error));
    return true;
}

// A running program's file cannot be opened for writing: Windows answers with its own
// sharing violation, so there is nothing to look for.
bool InUseElsewhere(const std::string&)
{
    return false;
}

// --- system information ------------------------------------------------------------

TMemoryStatus QueryMemoryStatus()
{
    TMemoryStatus status;
    // Every Windows this program builds for (XP and later) is of the NT family, which
    // has no "free system resources".
    status.platformFamily = "Windows NT";
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (::GlobalMemoryStatusEx(&memory)) {
        status.totalBytes = memory.ullTotalPhys;
        status.availBytes = memory.ullAvailPhys;
        status.memoryLoad = memory.dwMemoryLoad;
    }
    return status;
}

// --- launcher ----------------------------------------------------------------------

// The shell takes the file alone; the desktop's "open" action is its own business.
std::vector<std::string> ShellOpenCommand(const std::string& file)
{
    return {ResolveGamePath(file)};
}

bool ShellOpen(const std::string& file, const std::string& workingFolder)
{
    // A bare program name is the one in the working folder, whatever the shell's own
    // search order (as on POSIX, where the name is taken relative to the folder).
    std::string program = file;
    if (IsRelative(file) && !workingFolder.empty()) {
        const char last = workingFolder.back();
        program = workingFolder + (last == '\\' || last == '/' ? "" : "\\") + file;
    }
    const std::wstring wideFile = WidePath(program);
    const std::wstring folder = WidePath(workingFolder);
    const HINSTANCE result = ::ShellExecuteW(nullptr, L"open", wideFile.c_str(), nullptr,
                                             folder.empty() ? nullptr : folder.c_str(), SW_SHOWNORMAL);
    // Values up to 32 are the shell's error codes.
    return reinterpret_cast<INT_PTR>(result) > 32;
}

} // namespace roder::platform
