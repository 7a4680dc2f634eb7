#pragma once
// Where the game is installed and which mode was chosen; filled at start-up only.
#include <cstdint>
#include <string>

namespace roder {

struct TInstallContext {
    std::string GameFolder;  // with trailing separator
    std::string GameExeName; // detected variant, empty when none
    std::string ObjDatPath;
    std::string SimIniPath;
    std::string PrefsPath;
    std::uint8_t SinglePlayer = 0;
};

// What the welcome window works out at start, in this order; each a plain function so the
// window calls them in turn and tests drive them one by one.
// Which game executable is in the folder: the last existing variant in table order wins;
// folders do not count.
std::string DetectGameExeName(const std::string& gameFolder);
// The menu sound played while the welcome window is open.
std::string MenuSoundPath(const TInstallContext& context);
// True when GameFolder + GameExeName is an existing file; otherwise the program ends.
bool InstallationValid(const TInstallContext& context);
// The object data file (data/objdat.dat), whose detail distances the graphics page rewrites.
void SetObjDatPath(TInstallContext& context);
// Creates roder.ini with its defaults when missing. Returns true when created.
bool EnsurePanelIni(const TInstallContext& context);
// Sets SimIniPath and creates rb2sim.ini with its defaults when missing.
bool EnsureSimIni(TInstallContext& context);

// The play-mode choice.
void ChooseSinglePlayer(TInstallContext& context);
void ChooseMultiPlayer(TInstallContext& context);

// What Launch starts: the bare program file name (GameExeName in single player,
// "baronmmp.exe" in multiplayer), to be started as LaunchFolder() + LaunchProgram()
// with LaunchFolder() as working folder.
std::string LaunchProgram(const TInstallContext& context);
// The folder part of SimIniPath with its trailing separator; GameFolder when a failed
// detection left SimIniPath empty.
std::string LaunchFolder(const TInstallContext& context);

// Percent used for the resource display: trunc((1 - free / total) x 100) in 80-bit
// arithmetic (3, 1 gives 66; 500, 300 gives 39). A total of 0 gives 0 (no division);
// results beyond the int32 range, possible only for a free amount far above the
// total, are clamped to it.
std::int32_t PercentUsed(std::int32_t totalKb, std::int32_t freeKb);
// The same rule on counts beyond 32 bits, unclamped (a total of 0 gives 0 too).
std::int64_t PercentUsed64(std::uint64_t totalKb, std::uint64_t freeKb);

} // namespace roder
