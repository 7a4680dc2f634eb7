#pragma once
// What the Win32 side of the platform layer shares between its files: UTF-8 and UTF-16,
// the last error thrown as the program's own, whole writes, and the temporary file that
// a replacement or a copy is written to and renamed from through its open handle. Not
// part of the platform's interface.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/TBackoff.h"

namespace roder::platform {

// --- The file calls, through one seam ----------------------------------------------
// Every file call of this side goes through win32:: below, so that a test can make any
// one of them fail as Windows would. With no seam set each is the call itself.
enum class TWin32Call {
    CreateFile,
    ReadFile,
    WriteFile,
    FlushFileBuffers,
    SetFilePointerEx,
    GetFileSizeEx,
    GetFileInformationByHandle,
    GetFileAttributes,
    GetFileAttributesEx,
    SetFileAttributes,
    SetFileInformationByHandle,
    DeleteFile,
    CloseHandle
};

struct TWin32CallInfo {
    TWin32Call call;
    const char* function; // "CreateFileW", "SetFileInformationByHandle"...
    std::wstring path;    // the name, or the one a handle was opened under (empty: unknown)
    std::wstring target;  // a rename's new name
    FILE_INFO_BY_HANDLE_CLASS infoClass = FileBasicInfo;
    std::uint64_t offset = 0;   // where a write lands
    const void* data = nullptr; // a write's bytes
    DWORD size = 0;
};

// A write the seam cuts short transfers the first half of its bytes.
inline constexpr DWORD SeamShortWrite = 0xFFFFFFFF;

class TWin32Seam {
public:
    virtual ~TWin32Seam() = default;
    // Before the call: 0 passes it on, SeamShortWrite halves a write, any other value
    // fails it with that last error.
    virtual DWORD Before(const TWin32CallInfo& call) = 0;
    // After a call that was passed on.
    virtual void After(const TWin32CallInfo& call) = 0;
};

// One seam at a time; null for none. The file work runs on one thread meanwhile.
void SetWin32Seam(TWin32Seam* seam);

namespace win32 {
HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES security, DWORD disposition,
                   DWORD flags, HANDLE model);
BOOL ReadFile(HANDLE handle, LPVOID buffer, DWORD n, LPDWORD got, LPOVERLAPPED overlapped);
BOOL WriteFile(HANDLE handle, LPCVOID buffer, DWORD n, LPDWORD put, LPOVERLAPPED overlapped);
BOOL FlushFileBuffers(HANDLE handle);
BOOL SetFilePointerEx(HANDLE handle, LARGE_INTEGER distance, PLARGE_INTEGER position, DWORD method);
BOOL GetFileSizeEx(HANDLE handle, PLARGE_INTEGER size);
BOOL GetFileInformationByHandle(HANDLE handle, LPBY_HANDLE_FILE_INFORMATION info);
DWORD GetFileAttributesW(LPCWSTR name);
BOOL GetFileAttributesExW(LPCWSTR name, GET_FILEEX_INFO_LEVELS level, LPVOID info);
BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes);
BOOL SetFileInformationByHandle(HANDLE handle, FILE_INFO_BY_HANDLE_CLASS infoClass, LPVOID info, DWORD size);
BOOL DeleteFileW(LPCWSTR name);
BOOL CloseHandle(HANDLE handle);
} // namespace win32

// UTF-8 to UTF-16 and back.
std::wstring Widen(const std::string& text);

std::string Narrow(const std::wstring& wide);

// A game path, resolved, for the API.
std::wstring WidePath(const std::string& path);

// Both "disk full" codes read as the short write they are, and a name the file system
// rejects reads as the invalid file name it is.
int CodeOf(DWORD error);

// Throws TInOutError with the code of GetLastError().
[[noreturn]] void FailWithLastError();

// Positions the file pointer: the one seek before each transfer.
void Seek(HANDLE handle, std::uint64_t offset);

// Stores the attributes that can be set (the others describe the file's kind).
bool StoreAttributes(const std::wstring& path, DWORD attributes);

bool WriteAll(HANDLE handle, const char* data, std::size_t size);

// No such file, or no folder on the way: the only failures that mean "missing".
bool IsMissingError(DWORD error);

// Another program holds the file for the moment.
bool IsBusyError(DWORD error);

// The temporary file, created for exclusive use; it is also the lock of its target, held
// by every writer from before its read until after its rename. One that exists already
// was left by a writer that died when nobody holds it open: it is deleted and created
// afresh. A live writer holds it without sharing, so deleting fails: the file is waited
// for. Other programs may read it, as they may read the target it becomes.
HANDLE CreateTemporary(const std::wstring& temp, TBackoff& backoff, DWORD access = GENERIC_WRITE);

// The file's identity on its volume (serial and index); false with the last error when
// it cannot be looked at.
bool FileIdentity(const std::wstring& path, BY_HANDLE_FILE_INFORMATION& info, bool followLinks);

// Removes temp when it is only a second name of target, as a writer that died between
// its link and its unlink leaves it (the POSIX side makes files so on some file systems).
void RemoveSecondName(const std::wstring& temp, const std::wstring& target);

// Attributes and, where given, time stamps, set through the open handle (zero times stay).
bool StoreBasicInfo(HANDLE handle, DWORD attributes, const FILETIME* created = nullptr,
                    const FILETIME* accessed = nullptr, const FILETIME* written = nullptr);

// Deletes our temporary through its handle, so a file another writer has made under the
// name meanwhile can never be the one deleted; then closes it. Keeps the last error.
void DiscardTemporary(HANDLE handle);

// Renames the open temporary to target through its handle: while the handle is open no
// other writer can take it for a stale one.
bool RenameOpenFile(HANDLE handle, const std::wstring& target, bool replace);

} // namespace roder::platform
