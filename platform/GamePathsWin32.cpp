// Game paths on Win32, where the file system matches names without regard to case itself.
#include "platform/GamePaths.h"

#include <windows.h>

#include <string>

#include "platform/Win32Support.h"

namespace roder::platform {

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

std::string NameOnDisk(const std::string& path)
{
    const std::string resolved = ResolveGamePath(path);
    const std::size_t slash = resolved.find_last_of('\\');
    const std::string written = slash == std::string::npos ? resolved : resolved.substr(slash + 1);
    WIN32_FIND_DATAW found{};
    const HANDLE search = ::FindFirstFileW(Widen(resolved).c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return written;
    ::FindClose(search);
    return Narrow(found.cFileName);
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

} // namespace roder::platform
