/*
 * Supports file work on Windows: text and path conversion, error codes turned into exceptions,
 * whole writes, and files replaced by way of a temporary. A writer takes the temporary with
 * CreateTemporary, fills it with WriteAll, may set attributes and times with StoreBasicInfo, then
 * names it with RenameOpenFile or drops it with DiscardTemporary. These steps share one open
 * handle, which keeps other writers off the file until it is closed. Most failures are left in the
 * thread's last error, to be read before another API call replaces it.
 */
#include "platform/Win32Support.h"

#include <cstring>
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
        const DWORD n = ::GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
        if (n == 0)
            return path;
        // On success the count leaves out the terminator, so it is below the buffer size;
        // otherwise it is the size needed, terminator included, and the call is repeated.
        if (n < full.size()) {
            full.resize(n);
            break;
        }
        full.resize(n);
    }
    // Tested before the plain double backslash, which this prefix also starts with.
    if (full.rfind(L"\\\\?\\", 0) == 0)
        return L"\\??\\" + full.substr(4);
    if (full.rfind(L"\\\\", 0) == 0)
        return L"\\??\\UNC\\" + full.substr(2);
    return L"\\??\\" + full;
}

} // namespace

std::wstring Widen(const std::string& text)
{
    if (text.empty())
        return {};
    // An explicit length means that no terminator is counted or written; the first call only
    // measures, the second converts.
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

void Seek(HANDLE handle, std::uint64_t offset)
{
    LARGE_INTEGER distance;
    distance.QuadPart = static_cast<LONGLONG>(offset);
    if (!::SetFilePointerEx(handle, distance, nullptr, FILE_BEGIN))
        FailWithLastError();
}

bool StoreAttributes(const std::wstring& path, DWORD attributes)
{
    attributes &= SettableAttributes;
    // When only bits such as FILE_ATTRIBUTE_DIRECTORY were passed, the mask leaves 0, and NORMAL
    // stands for "no attributes".
    return ::SetFileAttributesW(path.c_str(), attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes) != 0;
}

bool WriteAll(HANDLE handle, const char* data, std::size_t size)
{
    while (size > 0) {
        // WriteFile takes a 32-bit count, so a 64-bit size goes in pieces of at most 1 GiB: 2.5
        // GiB takes at least three calls. A bare cast would turn 4 GiB into 0.
        const DWORD chunk = size > 0x40000000u ? 0x40000000u : static_cast<DWORD>(size);
        DWORD put = 0;
        // A successful write of nothing counts as failure, or the loop would never end.
        if (!::WriteFile(handle, data, chunk, &put, nullptr) || put == 0)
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

bool IsBusyError(DWORD error)
{
    return error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED;
}

HANDLE CreateTemporary(const std::wstring& temp, TBackoff& backoff, DWORD access)
{
    for (;;) {
        // DELETE access is what later lets the handle rename or delete the file. Delete sharing is
        // not granted, so another writer's DeleteFileW fails while this handle is open.
        const HANDLE handle = ::CreateFileW(temp.c_str(), access | DELETE, FILE_SHARE_READ, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle != INVALID_HANDLE_VALUE || ::GetLastError() != ERROR_FILE_EXISTS)
            return handle;
        ::SetFileAttributesW(temp.c_str(), FILE_ATTRIBUTE_NORMAL);
        // Gone meanwhile, renamed into place by its writer: the name is free again.
        if (::DeleteFileW(temp.c_str()) || IsMissingError(::GetLastError()))
            continue;
        // Only a busy file is waited for, until the backoff runs out; any other error ends the
        // loop at once.
        if (!IsBusyError(::GetLastError()) || !backoff.Wait())
            return INVALID_HANDLE_VALUE; // the last error still tells it is held
    }
}

bool StoreBasicInfo(HANDLE handle, DWORD attributes, const FILETIME* created, const FILETIME* accessed,
                    const FILETIME* written)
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
    // A zero here would mean "leave unchanged", so clearing the last attribute needs NORMAL.
    basic.FileAttributes = attributes == 0 ? FILE_ATTRIBUTE_NORMAL : attributes;
    return ::SetFileInformationByHandle(handle, FileBasicInfo, &basic, sizeof basic) != 0;
}

void DiscardTemporary(HANDLE handle)
{
    // Saved because the calls below overwrite it, and the caller may still have to report the
    // failure that led here.
    const DWORD error = ::GetLastError();
    // A read-only file cannot be marked for deletion, so that attribute is cleared first.
    StoreBasicInfo(handle, FILE_ATTRIBUTE_NORMAL);
    FILE_DISPOSITION_INFO dispose{};
    // Only marks the file; it goes away when the handle is closed.
    dispose.DeleteFile = TRUE;
    ::SetFileInformationByHandle(handle, FileDispositionInfo, &dispose, sizeof dispose);
    ::CloseHandle(handle);
    ::SetLastError(error);
}

bool RenameOpenFile(HANDLE handle, const std::wstring& target, bool replace)
{
    const std::wstring name = SystemPath(target);
    // The name follows the structure in the same block; the structure's own one-character array
    // leaves room for a zero after it.
    std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + name.size() * sizeof(wchar_t), 0);
    auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
    info->ReplaceIfExists = replace ? TRUE : FALSE;
    info->RootDirectory = nullptr;
    // Counted in bytes, not characters: a name of 20 characters gives 40.
    info->FileNameLength = static_cast<DWORD>(name.size() * sizeof(wchar_t));
    std::memcpy(info->FileName, name.data(), info->FileNameLength);
    return ::SetFileInformationByHandle(handle, FileRenameInfo, info, static_cast<DWORD>(buffer.size())) != 0;
}

} // namespace roder::platform
