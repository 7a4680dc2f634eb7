// The checked copy on Win32: a temporary held without sharing, compared byte for byte with
// the source, renamed through its handle without replacing anything.
#include "platform/CheckedCopy.h"

#include <windows.h>

#include <string>

#include "platform/AtomicReplace.h"
#include "platform/InOutError.h"
#include "platform/TBackoff.h"
#include "platform/Win32Support.h"

namespace roder::platform {

namespace {

constexpr int DataError = ERROR_CRC; // the copy read back is not the source
constexpr DWORD CopyChunk = 64 * 1024;

// A handle closed on every way out.
struct THandle {
    HANDLE handle = INVALID_HANDLE_VALUE;
    ~THandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            win32::CloseHandle(handle);
    }
};

// Reads up to n bytes from the current position, fewer only at the end of the file.
DWORD ReadFull(HANDLE handle, char* buffer, DWORD n)
{
    DWORD done = 0;
    while (done < n) {
        DWORD got = 0;
        if (!win32::ReadFile(handle, buffer + done, n - done, &got, nullptr))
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
    in.handle = win32::CreateFileW(WidePath(source).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (in.handle == INVALID_HANDLE_VALUE)
        FailWithLastError();
    BY_HANDLE_FILE_INFORMATION info{}; // before the reads, which may move the access time
    if (!win32::GetFileInformationByHandle(in.handle, &info))
        FailWithLastError();
    const std::wstring to = WidePath(target);
    // One name per backup, so a copy cut short by a crash is replaced by the next attempt.
    const std::wstring temp = to + Widen(TempSuffix);
    if (win32::GetFileAttributesW(to.c_str()) != INVALID_FILE_ATTRIBUTES) {
        RemoveSecondName(temp, to);
        return false;
    }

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
        if (!win32::FlushFileBuffers(out.handle))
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
    const bool flushed = win32::FlushFileBuffers(out.handle) != 0;
    const DWORD error = ::GetLastError();
    const HANDLE handle = out.handle;
    out.handle = INVALID_HANDLE_VALUE;
    win32::CloseHandle(handle); // synced and checked: a failing close loses nothing
    if (!flushed)
        throw TInOutError(CodeOf(error));
    return true;
}

} // namespace roder::platform
