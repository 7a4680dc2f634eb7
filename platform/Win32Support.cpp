/*
 * Puts the Win32 file calls behind wrappers that a seam, when one is set, can watch and make fail,
 * and builds on them the steps for writing a file under a temporary name and then giving it its
 * real one. CreateTemporary opens the file, WriteAll fills it, and then RenameOpenFile moves it or
 * DiscardTemporary deletes it, both through the same open handle. Failures travel as a false or
 * invalid result plus the thread's last error, so helpers that make further calls on the way out
 * save and restore that error. The seam and the table of handle names are plain globals without a
 * lock.
 */
#include "platform/Win32Support.h"

#include <cstring>
#include <filesystem>
#include <map>
#include <system_error>
#include <vector>

#include "platform/GamePaths.h"
#include "platform/InOutError.h"

namespace roder::platform {

namespace {

// Attributes that SetFileAttributesW can store; the others describe the file's kind.
constexpr DWORD SettableAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                     FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED |
                                     FILE_ATTRIBUTE_OFFLINE | FILE_ATTRIBUTE_TEMPORARY;

// The full path in the system's own form ("\??\C:\..."), which the renaming call
// takes unchanged everywhere.
std::wstring SystemPath(const std::wstring& path)
{
    std::wstring full(MAX_PATH, L'\0');
    for (;;) {
        // On success the result is the length without the terminator; when the buffer is too small
        // it is the size needed with the terminator. A full path of 300 characters first gives
        // 301, the buffer grows to 301, and the second call gives 300, which is less than 301 and
        // ends the loop.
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

TWin32Seam* g_seam = nullptr;
// The CreateFileW wrapper adds entries and the CloseHandle wrapper removes them, because Windows
// may give the value of a closed handle to another file.
std::map<HANDLE, std::wstring> g_handleNames; // kept while a seam is set

// Gives an empty name for a handle that was opened before the seam was set or outside the wrapper.
std::wstring NameOf(HANDLE handle)
{
    const auto it = g_handleNames.find(handle);
    return it == g_handleNames.end() ? std::wstring() : it->second;
}

// Asks the seam about a call: true when it is to fail, the last error set.
bool FailedBySeam(const TWin32CallInfo& info, DWORD* verdict = nullptr)
{
    const DWORD answer = g_seam->Before(info);
    if (verdict)
        *verdict = answer;
    // A short write is not a failure: the call still goes ahead, and only a caller that passed
    // verdict can tell it from a plain 0.
    if (answer == 0 || answer == SeamShortWrite)
        return false;
    ::SetLastError(answer);
    return true;
}

// Tells the seam a call was made, keeping the last error the call left.
void Passed(const TWin32CallInfo& info)
{
    // The seam's After may itself make calls that change the last error, which the wrapper's
    // caller still has to read.
    const DWORD error = ::GetLastError();
    g_seam->After(info);
    ::SetLastError(error);
}

// A refused call returns a value-initialised result, which is FALSE for a BOOL. Calls that report
// failure with another value, such as INVALID_HANDLE_VALUE or INVALID_FILE_ATTRIBUTES, can't use
// this and spell out the same steps themselves.
template <typename Call> auto ThroughSeam(const TWin32CallInfo& info, Call call) -> decltype(call())
{
    if (FailedBySeam(info))
        return {};
    const auto result = call();
    Passed(info);
    return result;
}

TWin32CallInfo HandleCall(TWin32Call call, const char* function, HANDLE handle)
{
    return {call, function, NameOf(handle), {}};
}

TWin32CallInfo NameCall(TWin32Call call, const char* function, LPCWSTR name)
{
    // A std::wstring must not be built from a null pointer, so a null name is recorded as empty.
    return {call, function, name ? std::wstring(name) : std::wstring(), {}};
}

// Removes a folder, with what it holds, or a link, never what the link names.
bool RemoveName(const std::wstring& name, DWORD attributes)
{
    // A read-only entry would refuse to be deleted. The result is ignored, since the removal below
    // decides the outcome.
    win32::SetFileAttributesW(name.c_str(), FILE_ATTRIBUTE_NORMAL);
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0)
        return ((attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? ::RemoveDirectoryW(name.c_str())
                                                             : win32::DeleteFileW(name.c_str())) != 0;
    std::error_code error;
    std::filesystem::remove_all(std::filesystem::path(name), error);
    // remove_all reports through its error_code, so a last error is set here for callers that read
    // it; it is access denied whatever the cause was.
    if (error)
        ::SetLastError(ERROR_ACCESS_DENIED);
    return !error;
}

} // namespace

// Null brings back the plain calls. The names are dropped on each change, so handles already open
// are nameless to the new seam.
void SetWin32Seam(TWin32Seam* seam)
{
    g_seam = seam;
    g_handleNames.clear();
}

namespace win32 {

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model)
{
    if (!g_seam)
        return ::CreateFileW(name, access, share, security, disposition, flags, model);
    const TWin32CallInfo info = NameCall(TWin32Call::CreateFile, "CreateFileW", name);
    if (FailedBySeam(info))
        return INVALID_HANDLE_VALUE;
    const HANDLE handle = ::CreateFileW(name, access, share, security, disposition, flags, model);
    if (handle != INVALID_HANDLE_VALUE)
        g_handleNames[handle] = info.path;
    Passed(info);
    return handle;
}

BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD n, LPDWORD got, LPOVERLAPPED overlapped)
{
    if (!g_seam)
        return ::ReadFile(handle, buffer, n, got, overlapped);
    return ThroughSeam(HandleCall(TWin32Call::ReadFile, "ReadFile", handle),
                       [&] { return ::ReadFile(handle, buffer, n, got, overlapped); });
}

BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD n, LPDWORD put, LPOVERLAPPED overlapped)
{
    if (!g_seam)
        return ::WriteFile(handle, buffer, n, put, overlapped);
    TWin32CallInfo info = HandleCall(TWin32Call::WriteFile, "WriteFile", handle);
    LARGE_INTEGER position{};
    // Moving by zero from the current position only reads it. The system call is used directly, so
    // the seam isn't asked about this extra step; if it fails, the offset keeps its default.
    if (::SetFilePointerEx(handle, LARGE_INTEGER{}, &position, FILE_CURRENT))
        info.offset = static_cast<std::uint64_t>(position.QuadPart);
    info.data = buffer;
    info.size = n;
    DWORD verdict = 0;
    if (FailedBySeam(info, &verdict))
        return FALSE;
    // A short write passes on half the bytes and still succeeds: of 4096 bytes 2048 are written,
    // and WriteAll then sends the rest. For a single byte the half is 0, which WriteAll takes as a
    // failure.
    const BOOL result = ::WriteFile(handle, buffer, verdict == SeamShortWrite ? n / 2 : n, put, overlapped);
    Passed(info);
    return result;
}

BOOL FlushFileBuffers(HANDLE handle)
{
    if (!g_seam)
        return ::FlushFileBuffers(handle);
    return ThroughSeam(HandleCall(TWin32Call::FlushFileBuffers, "FlushFileBuffers", handle),
                       [&] { return ::FlushFileBuffers(handle); });
}

BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method)
{
    if (!g_seam)
        return ::SetFilePointerEx(handle, distance, position, method);
    return ThroughSeam(HandleCall(TWin32Call::SetFilePointerEx, "SetFilePointerEx", handle),
                       [&] { return ::SetFilePointerEx(handle, distance, position, method); });
}

BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size)
{
    if (!g_seam)
        return ::GetFileSizeEx(handle, size);
    return ThroughSeam(HandleCall(TWin32Call::GetFileSizeEx, "GetFileSizeEx", handle),
                       [&] { return ::GetFileSizeEx(handle, size); });
}

BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info)
{
    if (!g_seam)
        return ::GetFileInformationByHandle(handle, info);
    return ThroughSeam(HandleCall(TWin32Call::GetFileInformationByHandle, "GetFileInformationByHandle", handle),
                       [&] { return ::GetFileInformationByHandle(handle, info); });
}

DWORD GetFileAttributesW(LPCWSTR name)
{
    if (!g_seam)
        return ::GetFileAttributesW(name);
    const TWin32CallInfo info = NameCall(TWin32Call::GetFileAttributes, "GetFileAttributesW", name);
    if (FailedBySeam(info))
        return INVALID_FILE_ATTRIBUTES;
    const DWORD attributes = ::GetFileAttributesW(name);
    Passed(info);
    return attributes;
}

BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID data)
{
    if (!g_seam)
        return ::GetFileAttributesExW(name, level, data);
    return ThroughSeam(NameCall(TWin32Call::GetFileAttributesEx, "GetFileAttributesExW", name),
                       [&] { return ::GetFileAttributesExW(name, level, data); });
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes)
{
    if (!g_seam)
        return ::SetFileAttributesW(name, attributes);
    return ThroughSeam(NameCall(TWin32Call::SetFileAttributes, "SetFileAttributesW", name),
                       [&] { return ::SetFileAttributesW(name, attributes); });
}

BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID data, DWORD size)
{
    if (!g_seam)
        return ::SetFileInformationByHandle(handle, infoClass, data, size);
    TWin32CallInfo info = HandleCall(TWin32Call::SetFileInformationByHandle, "SetFileInformationByHandle", handle);
    info.infoClass = infoClass;
    if (infoClass == FileRenameInfo) {
        const auto* rename = static_cast<const FILE_RENAME_INFO*>(data);
        info.target.assign(rename->FileName, rename->FileNameLength / sizeof(wchar_t));
    }
    return ThroughSeam(info, [&] { return ::SetFileInformationByHandle(handle, infoClass, data, size); });
}

BOOL DeleteFileW(LPCWSTR name)
{
    if (!g_seam)
        return ::DeleteFileW(name);
    return ThroughSeam(NameCall(TWin32Call::DeleteFile, "DeleteFileW", name), [&] { return ::DeleteFileW(name); });
}

BOOL CloseHandle(HANDLE handle)
{
    if (!g_seam)
        return ::CloseHandle(handle);
    // The name has to be looked up before its entry is erased on the next line.
    const TWin32CallInfo info = HandleCall(TWin32Call::CloseHandle, "CloseHandle", handle);
    g_handleNames.erase(handle);
    // The handle is gone even when the seam fails the call, as a failing close leaves it.
    const BOOL result = ::CloseHandle(handle);
    if (FailedBySeam(info))
        return FALSE;
    Passed(info);
    return result;
}

} // namespace win32

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    const int size = static_cast<int>(text.size());
    // The first call only measures. The length is passed explicitly, so no terminator is counted
    // and the result has exactly n characters; a failed conversion gives n = 0 and an empty
    // string.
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

// Folds causes that Windows reports under two codes into one; any other code passes through with
// its number unchanged.
int CodeOf(DWORD error)
{
    if (error == ERROR_HANDLE_DISK_FULL || error == ERROR_DISK_FULL)
        return ioerr::DiskFull;
    if (error == ERROR_INVALID_NAME || error == ERROR_BAD_PATHNAME)
        return ioerr::PathNotFound;
    return static_cast<int>(error);
}

// Must be called before anything else can change the last error.
[[noreturn]] void FailWithLastError()
{
    throw TInOutError(CodeOf(::GetLastError()));
}

void Seek(HANDLE handle, std::uint64_t offset)
{
    LARGE_INTEGER distance;
    // The offset counts from the start of the file. One above the signed 64-bit range would turn
    // negative, which Windows refuses, so it ends in the exception.
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!win32::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN))
        FailWithLastError();
}

bool StoreAttributes(const std::wstring& path, DWORD attributes)
{
    // Bits that only describe the kind of file are masked out: a read-only folder, 0x11, is stored
    // as 0x01. When nothing is left, FILE_ATTRIBUTE_NORMAL stands for "no attributes".
    attributes &= SettableAttributes;
    return win32::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) != 0;
}

bool WriteAll(HANDLE handle, const char* data, std::size_t size)
{
    while (size > 0) {
        // WriteFile takes a 32-bit count, so large buffers go in pieces of at most 1 GiB: 2.5 GiB
        // is asked for as 1, 1 and 0.5.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        // A write that succeeds but takes nothing would otherwise loop forever; the last error may
        // then say nothing about the cause.
        if (!win32::WriteFile(handle, data, chunk, &put, nullptr) || put == 0)
            return false;
        data += put;
        size -= put;
    }
    return true;
}

bool IsMissingError(DWORD error)
{
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Access denied counts as busy because Windows also gives it for a file whose deletion is pending
// until its last handle closes.
bool IsBusyError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

HANDLE CreateTemporary(const std::wstring& temp, TBackoff& backoff, DWORD access)
{
    for (;;) {
        // The open handle is the lock: without FILE_SHARE_DELETE, another writer's DeleteFileW
        // fails while it is held, and the system releases it when the process dies. DELETE access
        // is what later lets the file be renamed or deleted through the handle.
        const HANDLE handle = win32::CreateFileW(temp.c_str(), access | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                                 FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE)
            return handle;
        const DWORD error = ::GetLastError();
        // Access denied goes on only to look for a folder or link at the name; for anything else
        // it ends the attempt below.
        if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS && error != ERROR_ACCESS_DENIED)
            return handle;
        // No writer makes a folder or a link there: it is removed by its name (a link's
        // target stays as it is), and never waited for.
        const DWORD attributes = win32::GetFileAttributesW(temp.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES &&
            (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            if (!RemoveName(temp, attributes))
                return INVALID_HANDLE_VALUE;
            continue;
        }
        // The attribute query may have changed the last error, so the one from the failed creation
        // is put back.
        if (error != ERROR_FILE_EXISTS) {
            ::SetLastError(error);
            return handle;
        }
        // A leftover marked read-only could not be deleted and would look busy until the wait ran
        // out.
        win32::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Gone meanwhile, renamed into place by its writer: the name is free again.
        if (win32::DeleteFileW(temp.c_str()) || IsMissingError(::GetLastError()))
            continue;
        if (!IsBusyError(::GetLastError()) || !backoff.Wait())
            return INVALID_HANDLE_VALUE; // the last error still tells it is held
    }
}

bool StoreBasicInfo(HANDLE handle, DWORD attributes, const FILETIME* created, const FILETIME* accessed,
                    const FILETIME* written)
{
    // A missing time becomes zero, which in FILE_BASIC_INFO means "leave this time as it is". The
    // halves are copied one by one because a FILETIME need not be aligned as a 64-bit value.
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
    // Zero would leave the attributes unchanged here, so clearing them takes
    // FILE_ATTRIBUTE_NORMAL.
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return win32::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info, bool followLinks)
{
    // Asking only for attributes and sharing everything lets this open succeed while a writer
    // holds the file. Without FILE_FLAG_BACKUP_SEMANTICS a folder can't be opened, so it gives
    // false.
    const HANDLE handle =
        win32::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, followLinks ? 0 : FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    const bool ok = win32::GetFileInformationByHandle(handle, &info) != 0;
    const DWORD error = ::GetLastError();
    win32::CloseHandle(handle);
    ::SetLastError(error);
    return ok;
}

void RemoveSecondName(const std::wstring& temp, const std::wstring& target)
{
    BY_HANDLE_FILE_INFORMATION left{}, right{};
    // Equal volume serial and file index mean two hard links to one file, so deleting temp leaves
    // the data under target. Links are followed for target but not for temp: a symbolic link at
    // temp has an identity of its own and stays.
    if (FileIdentity(temp, left, false) && FileIdentity(target, right, true) &&
        left.dwVolumeSerialNumber == right.dwVolumeSerialNumber && left.nFileIndexHigh == right.nFileIndexHigh &&
        left.nFileIndexLow == right.nFileIndexLow && (left.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0)
        win32::DeleteFileW(temp.c_str());
}

void DiscardTemporary(HANDLE handle)
{
    const DWORD error = ::GetLastError();
    // A read-only file can't be marked for deletion, so its attributes are cleared first.
    StoreBasicInfo(handle, FILE_ATTRIBUTE_NORMAL);
    FILE_DISPOSITION_INFO dispose{};
    dispose.DeleteFile = TRUE;
    // Marks the file itself rather than a name, so nothing that has since taken the temporary's
    // name can be hit. It disappears once its handles are closed, and the caller must not use this
    // one again.
    win32::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    win32::CloseHandle(handle);
    ::SetLastError(error);
}

bool RenameOpenFile(HANDLE handle, const std::wstring& target, bool replace)
{
    const std::wstring name = SystemPath(target);
    // The structure already holds one character of the name, so the zeroed buffer has room for a
    // terminator after it. The length set below leaves that out: a name of 10 characters gives 20
    // bytes.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    // Without replace, an existing target makes the call fail, and the file keeps its temporary
    // name and its open handle.
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), info->FileNameLength);
    return win32::SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

} // namespace roder::platform
