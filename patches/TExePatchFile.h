#pragma once
// The two float tables inside baron.exe, and the check of its build.
#include <cstdint>
#include <string>

#include "gamefiles/TFieldFile.h"
#include "platform/InUse.h"

namespace roder {

inline constexpr std::uint32_t CheckValueOffset = 1580225;
inline constexpr std::uint32_t ExpectedCheckValue = 0x04010302;
inline constexpr std::uint32_t MissionTableOffset = 1580112; // 28 values
inline constexpr std::uint32_t GunnerTableOffset = 1484472;  // 11 values, not contiguous

// The executable as it was before this program first changed it, beside it in the game
// folder under its name as it is on the disk ("BARON.EXE.roder-backup" in a folder copied
// from Windows), so it is copied back over that same name. Made once, never changed or
// replaced afterwards; one under another letter case counts as made. A backup is a
// regular file of the executable's size: anything else under its name (a folder, a link,
// a file of another size) refuses the change before anything is written.
inline constexpr const char* ExeBackupSuffix = ".roder-backup";
inline constexpr const char* ExeBackupName = "baron.exe.roder-backup"; // of an executable named so

class TExePatchFile {
public:
    // Asks whether another program holds a file.
    using TInUseCheck = bool (*)(const std::string& path);

    // Always "baron.exe" in the game folder, whatever variant was detected. `inUse` is for a
    // caller that writes thousands of files no program can hold (the fuzzing harness): the
    // check looks through every process, a scan each time.
    explicit TExePatchFile(std::string gameFolder, TInUseCheck inUse = &platform::InUseElsewhere);
    void Open(); // read and write, shared; attributes never touched
    float ReadFloat32(std::uint32_t offset);
    // Rounded to single. The first write after Open refuses, writing nothing, while
    // another program holds the file ("I/O error 32", as Windows refuses a running
    // program's file), and on the known build first makes the backup if there is none;
    // when the backup cannot be made, its error is raised and nothing is written.
    void WriteFloat32(std::uint32_t offset, long double value);
    std::uint32_t ReadUInt32(std::uint32_t offset);
    void Close();

private:
    void BeforeFirstWrite();

    std::string m_gameFolder;
    TInUseCheck m_inUse;
    std::string m_path;
    TFieldFile m_file;
    bool m_readyToWrite = false;
};

// Opens, reads the check value, closes; true on the known build. File errors throw.
bool CheckVersion(const std::string& gameFolder);

} // namespace roder
