#pragma once
// The few OS calls the program needs, one interface for POSIX and Win32.
// Paths are UTF-8; a backslash is a separator on every platform.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace roder::platform {

// An existing file opened for reading and writing, shared with other programs.
// Every failure throws TInOutError with the Windows code of the cause.
class TFile {
public:
    TFile() = default;
    ~TFile();
    TFile(TFile&& other) noexcept;
    TFile& operator=(TFile&& other) noexcept;
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Opens an existing file; never creates one. A file whose read-only attribute
    // is set fails with code 5, also for an administrator or root.
    static TFile OpenExisting(const std::string& path);

    // One positioned transfer of exactly n bytes; a short read throws code 100,
    // a short write code 101. Writing past the end extends the file with zeros.
    void ReadAt(std::uint64_t offset, void* buffer, std::size_t n);
    void WriteAt(std::uint64_t offset, const void* buffer, std::size_t n);

    void Close();
    bool IsOpen() const noexcept;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

// Game paths: backslashes become separators and, on a case-sensitive file system,
// each component that does not exist as written is matched without regard to case.
std::string ResolveGamePath(const std::string& path);

bool FileExists(const std::string& path); // a regular file; folders do not count
bool DirectoryExists(const std::string& path);

// What a path names. Missing only when the OS says there is no such file (or no folder
// on the way); any other failure to look is Unknown, so a caller never takes an
// existing file for a missing one.
enum class TPathKind { Missing, File, Folder, Other, Unknown };
TPathKind ProbePath(const std::string& path);

// The read-only attribute. On POSIX it is the write bits: setting it removes every write
// bit; clearing it gives write to the owner, and to the group and others where they may
// read, less the umask. Both return false on failure.
bool GetReadOnly(const std::string& path, bool& readOnly);
bool SetReadOnly(const std::string& path, bool readOnly);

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
bool UpdateFileAtomically(const std::string& path, const TTextChange& change);
// The same with the whole new text, whatever the file held.
bool ReplaceFileAtomically(const std::string& path, const std::string& contents);

// Large blocks (pictures, pixel buffers) get memory of their own that goes back to the OS
// when they are freed. The C library otherwise raises that limit after the first such block,
// and the freed pictures of start-up stay as holes in the heap for the rest of the run.
void ReturnLargeBlocksToTheSystem();

// Folder of the running program's own file, with a trailing separator.
std::string ProgramFolder();
char PathSeparator();

// Copies source to target, which must not exist, for a copy that has to be right: the
// bytes go to a temporary name beside target, are compared with the source byte for
// byte, and only then renamed into place, with the source's attributes and time stamps.
// An existing target is never replaced: the call returns false and changes nothing.
// Any failure throws TInOutError with the code of the cause and leaves no file behind.
bool CopyToNewFile(const std::string& source, const std::string& target);

// True when a process other than this one has the file open or mapped. On Linux the
// descriptors and mappings of every process are looked at; one that may not be looked at
// does not count. Windows refuses to write a file that a running program holds, by
// itself, so there (and where the OS does not tell) this is always false.
bool InUseElsewhere(const std::string& path);

// Physical memory as the OS reports it.
struct TMemoryStatus {
    std::uint64_t totalBytes = 0;
    std::uint64_t availBytes = 0;
    std::uint32_t memoryLoad = 0;          // percent
    std::uint32_t freeSystemResources = 0; // percent (95 family only; 0 elsewhere)
    std::string platformFamily;            // "Windows NT", "Windows 95", "Win32s", "(Unknown)"
};
TMemoryStatus QueryMemoryStatus();

// Starts a program by the desktop's "open" action, in the given working folder,
// without waiting. Returns false when the start failed (callers may ignore it).
bool ShellOpen(const std::string& file, const std::string& workingFolder);

// The argument vector used for the "open" action on POSIX desktops (exposed for tests).
std::vector<std::string> ShellOpenCommand(const std::string& file);

} // namespace roder::platform
