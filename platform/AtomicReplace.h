#pragma once
// Text files (INI) read whole and replaced atomically, under a lock every writer takes.
#include <functional>
#include <optional>
#include <string>

namespace roder::platform {

// Whole-file helpers for text files (INI). ReadWholeFile returns false unless it read
// exactly as many bytes as the file holds.
bool ReadWholeFile(const std::string& path, std::string& contents);

// The new text of a file made from its current one (null when the file is missing);
// nothing when the file is to stay as it is.
using TTextChange = std::function<std::optional<std::string>(const std::string* current)>;

// Reads the file, makes its new text with change and replaces it by writing the text to
// the target's name plus TempSuffix and renaming that over the target, keeping the
// target's permissions and owner; false on any failure. Every writer holds a lock from
// before its read until after its rename, and one that finds the lock held waits for it
// (two seconds at most), so two writers never lose each other's change. A failure before
// the rename leaves the target untouched and no temporary file; one left by a writer that
// died is removed first.
inline constexpr const char* TempSuffix = ".roder-new";
// The replacement itself; change is given the current text when read (else null).
bool ReplaceFileWith(const std::string& path, const TTextChange& change, bool read);
inline bool UpdateFileAtomically(const std::string& path, const TTextChange& change)
{
    return ReplaceFileWith(path, change, true);
}
// The same with the whole new text, whatever the file held (it is not read).
inline bool ReplaceFileAtomically(const std::string& path, const std::string& contents)
{
    return ReplaceFileWith(
        path, [&](const std::string*) { return std::optional<std::string>(contents); }, false);
}

} // namespace roder::platform
