// The shell's "open" action on Win32.
#include "platform/Launcher.h"

#include <windows.h>
#include <shellapi.h>

#include <string>

#include "platform/GamePaths.h"
#include "platform/Win32Support.h"

namespace roder::platform {

namespace {

bool IsRelative(const std::string& path)
{
    const bool rooted = !path.empty() && (path[0] == '\\' || path[0] == '/');
    const bool drive = path.size() >= 2 && path[1] == ':';
    return !rooted && !drive;
}

} // namespace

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
