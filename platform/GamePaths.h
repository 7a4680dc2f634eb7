#pragma once
// Game paths as Windows reads them, whatever the file system, and the program's own folder.
#include <string>

namespace roder::platform {

// Game paths: backslashes become separators and, on a case-sensitive file system,
// each component that does not exist as written is matched without regard to case.
std::string ResolveGamePath(const std::string& path);

// The last part of a game path as the file system spells it ("BARON.EXE" for
// "baron.exe"), or as written when there is no such name.
std::string NameOnDisk(const std::string& path);

// Folder of the running program's own file, with a trailing separator.
std::string ProgramFolder();
char PathSeparator();

} // namespace roder::platform
