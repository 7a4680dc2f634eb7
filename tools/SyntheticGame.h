#pragma once
// A made-up game folder with every file the control panel touches: preferences,
// object data, executable, INI files and the menu sound. Nothing comes from a real
// game; bytes the program must not touch are deterministic pseudo-random filler,
// so a test can prove they stayed as they were.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace roder::synthetic {

inline constexpr std::size_t PrefsFileSize = 512;
inline constexpr std::size_t ExeFileSize = 1605632;   // past every table offset
inline constexpr std::size_t OtherExeFileSize = 4096; // variants other than baron.exe
inline constexpr std::size_t ObjRecordSize = 100;
inline constexpr std::size_t ObjHeaderSize = 100;
inline constexpr std::uint32_t ObjCountOffset = 20;

// Relative names inside the game folder.
inline constexpr const char* SinglePrefsName = "data/rbprefs.dat";
inline constexpr const char* MultiPrefsName = "data/multi/mpprefs.dat";
inline constexpr const char* ObjDatName = "data/objdat.dat";
inline constexpr const char* SimIniName = "rb2sim.ini";
inline constexpr const char* PanelIniName = "roder.ini";
inline constexpr const char* MenuSoundName = "shellsnd/menu2.wav";

struct TSyntheticOptions {
    bool singlePrefs = true; // data/rbprefs.dat
    bool multiPrefs = true;  // data/multi/mpprefs.dat (without it the data/multi folder is not made)
    bool objDat = true;
    bool simIni = true;    // rb2sim.ini
    bool panelIni = false; // roder.ini, with the four defaults
    bool menuSound = true;
    // Executable variants to write. "baron.exe" (in any letter case) is the full build
    // with the tables and the check value; any other name gets a small stand-in file.
    std::vector<std::string> exeNames{"baron.exe"};
    std::uint32_t seed = 0x5EEDu; // filler bytes
};

// Writes the folder (created when missing) and the files chosen by the options.
// Existing files of the same names are replaced. Throws std::runtime_error on failure.
void MakeSyntheticGameFolder(const std::string& folder, const TSyntheticOptions& options = {});

// One prefs field and the value the synthetic file holds there.
struct TPrefsValue {
    std::uint32_t offset;
    std::int32_t value;
};
// Every 32-bit field of the single-player or multiplayer file, offsets ascending.
const std::vector<TPrefsValue>& SyntheticPrefsValues(bool multiplayer);
// The 16-bit map icon mask at offset 2.
std::uint16_t SyntheticMapIconMask(bool multiplayer);

// An object record as the recomputation reads it; the detail fields hold stale values.
struct TObjRecordDef {
    std::uint32_t objType;
    std::int32_t objSubtype;
    float sizeA;
    float sizeB;
};
// The records of data/objdat.dat in file order: first a hand-picked set covering
// every rule of the recomputation, then generated records of every class.
const std::vector<TObjRecordDef>& SyntheticObjRecords();

// The executable's default tables.
inline constexpr std::size_t MissionValueCount = 28;
// German and Allied values interleaved, as in the file; each side adds up to exactly 100.
extern const std::array<float, MissionValueCount> DefaultMissionTable;
struct TGunnerValue {
    std::uint32_t offset;
    float value;
};
extern const std::array<TGunnerValue, 11> DefaultGunnerTable;

// The file contents, for tests that write a single file or compare bytes.
std::string SyntheticPrefsBytes(bool multiplayer, std::uint32_t seed = 0x5EEDu);
std::string SyntheticObjDatBytes(std::uint32_t seed = 0x5EEDu);
std::string SyntheticExeBytes(std::uint32_t seed = 0x5EEDu);
std::string SyntheticOtherExeBytes(const std::string& name, std::uint32_t seed = 0x5EEDu);
std::string SyntheticSimIniText();   // CRLF, several sections and comments besides [baron]
std::string SyntheticPanelIniText(); // CRLF, section [settings] with the four defaults
std::string SyntheticMenuWave();     // 0.5 s of a 16-bit mono PCM tone at 22050 Hz

// Deterministic pseudo-random bytes (xorshift32), the same for the same seed.
std::string FillerBytes(std::size_t count, std::uint32_t seed);

// An object data file with exactly these records (filler elsewhere); ObjCount is
// the record count unless objCount is given.
std::string ObjDatBytes(const std::vector<TObjRecordDef>& records, std::uint32_t seed = 0x5EEDu, int objCount = -1);

} // namespace roder::synthetic
