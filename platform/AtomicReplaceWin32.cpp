// Atomic replacement of text files on Win32: the temporary is the lock, written, given the
// target's attributes and renamed over it through its open handle.
#include "platform/AtomicReplace.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "platform/TBackoff.h"
#include "platform/Win32Support.h"

namespace roder::platform {

namespace {

} // namespace

bool ReadWholeFile(const std::string& path, std::string& contents)
{
    const HANDLE handle =
        win32::CreateFileW(WidePath(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // Exactly the file's size, then the end: a read that stops early or a file that
    // changed meanwhile must never pass for the whole text.
    LARGE_INTEGER size{};
    bool ok = win32::GetFileSizeEx(handle, &size) != 0 && size.QuadPart >= 0;
    std::string data;
    if (ok) {
        data.resize(static_cast<std::size_t>(size.QuadPart) + 1);
        std::size_t done = 0;
        while (ok && done < data.size()) {
            DWORD got = 0;
            const DWORD want = static_cast<DWORD>(std::min<std::size_t>(data.size() - done, 1u << 20));
            if (!win32::ReadFile(handle, data.data() + done, want, &got, nullptr))
                ok = false;
            else if (got == 0)
                break;
            else
                done += got;
        }
        ok = ok && done == static_cast<std::size_t>(size.QuadPart);
        data.resize(done);
    }
    win32::CloseHandle(handle);
    if (ok)
        contents = std::move(data);
    return ok;
}

bool ReplaceFileWith(const std::string& path, const TTextChange& change, bool read)
{
    const std::wstring target = WidePath(path);
    const std::wstring temp = target + Widen(TempSuffix);
    TBackoff backoff;
    const HANDLE handle = CreateTemporary(temp, backoff);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    // From here on no other writer of the file reads it or replaces it.
    const DWORD attributes = win32::GetFileAttributesW(target.c_str());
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
    ok = WriteAll(handle, contents->data(), contents->size()) && win32::FlushFileBuffers(handle);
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
    ok = win32::FlushFileBuffers(handle) != 0;
    return win32::CloseHandle(handle) && ok;
}

} // namespace roder::platform
