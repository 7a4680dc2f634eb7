#pragma once
// Starting a program by the desktop's "open" action.
#include <string>
#include <vector>

namespace roder::platform {

// Starts a program by the desktop's "open" action, in the given working folder,
// without waiting. Returns false when the start failed (callers may ignore it).
bool ShellOpen(const std::string& file, const std::string& workingFolder);

// The argument vector used for the "open" action on POSIX desktops (exposed for tests).
std::vector<std::string> ShellOpenCommand(const std::string& file);

} // namespace roder::platform
