#pragma once
// The game's files opened in place, what a path names, and the read-only attribute;
// one interface for POSIX and Win32. Paths are UTF-8; a backslash is a separator on
// every platform.
#include <cstddef>
#include <cstdint>
#include <string>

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
    // One positioned read of at most n bytes; fewer only where the file ends. The count read.
    std::size_t ReadUpTo(std::uint64_t offset, void* buffer, std::size_t n);

    void Close();
    bool IsOpen() const noexcept;

private:
#ifdef _WIN32
    void* m_handle = nullptr;
#else
    int m_fd = -1;
#endif
};

bool FileExists(const std::string& path); // a regular file; folders do not count
bool DirectoryExists(const std::string& path);

// What a path names. Missing only when the OS says there is no such file (or no folder
// on the way); any other failure to look is Unknown, so a caller never takes an
// existing file for a missing one.
enum class TPathKind { Missing, File, Folder, Other, Unknown };
TPathKind ProbePath(const std::string& path);

// What the name itself is, a link not followed: a link, dangling or not, is Other. size
// gets a regular file's size. A failure to look, but for a missing name, throws
// TInOutError with the code of the cause.
TPathKind ProbeName(const std::string& path, std::uint64_t* size = nullptr);

// The size of the file a path names; failures throw TInOutError.
std::uint64_t FileSize(const std::string& path);

// Both paths name one file (a link, or a second name of it); failures throw TInOutError.
bool IsSameFile(const std::string& a, const std::string& b);

// The read-only attribute. On POSIX it is the write bits: setting it removes every write
// bit; clearing it gives write to the owner, and to the group and others where they may
// read, less the umask. Both return false on failure.
bool GetReadOnly(const std::string& path, bool& readOnly);
bool SetReadOnly(const std::string& path, bool readOnly);

} // namespace roder::platform
