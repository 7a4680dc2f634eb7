/*
 * Builds the contents of a made-up game folder in memory and writes them to disk. Preferences,
 * object data and executables start as seeded filler from FillerBytes, and the Put helpers then
 * lay known fields over it, so the filler has to come first. The INI texts and the menu sound take
 * no seed. MakeSyntheticGameFolder picks the builders by its options and hands their results to
 * WriteFile; the builders and tables can also be used on their own to learn what a file holds.
 */
#include "tools/SyntheticGame.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace roder::synthetic {

namespace {

// Writes the low byte first whatever the host's byte order: 0x04010302 becomes 02 03 01 04. The
// checked at() throws std::out_of_range when a field would run past the end of the buffer.
void PutU32(std::string& bytes, std::size_t offset, std::uint32_t value)
{
    for (std::size_t i = 0; i < 4; ++i)
        bytes.at(offset + i) = static_cast<char>((value >> (8 * i)) & 0xFFu);
}

void PutU16(std::string& bytes, std::size_t offset, std::uint16_t value)
{
    bytes.at(offset) = static_cast<char>(value & 0xFFu);
    bytes.at(offset + 1) = static_cast<char>(value >> 8);
}

void PutFloat(std::string& bytes, std::size_t offset, float value)
{
    std::uint32_t bits = 0;
    // Copies the bit pattern, so the file holds the float exactly; a cast would convert the number
    // to an integer.
    std::memcpy(&bits, &value, 4);
    PutU32(bytes, offset, bits);
}

// One xorshift32 step. A state of 0 would stay 0 for good, which is why Mix and FillerBytes
// replace it by 1.
std::uint32_t NextRandom(std::uint32_t& state)
{
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
}

// Distinct streams per file, so files made with one seed do not share their filler.
std::uint32_t Mix(std::uint32_t seed, std::uint32_t salt)
{
    std::uint32_t state = seed * 2654435761u + salt * 40503u + 1u;
    return state == 0 ? 1u : state;
}

// FNV-1a over the name as spelled, so names that differ just in letter case get different filler.
std::uint32_t NameSalt(const std::string& name)
{
    std::uint32_t hash = 2166136261u;
    for (unsigned char c : name)
        hash = (hash ^ c) * 16777619u;
    return hash;
}

void WriteFile(const fs::path& path, const std::string& bytes)
{
    if (path.has_parent_path())
        fs::create_directories(path.parent_path());
    // A read-only file from an earlier run could not be opened for truncation, so its owner gets
    // write permission first.
    if (fs::exists(path))
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write, fs::perm_options::add);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so the test below also catches a write that fails at that late
    // point, such as on a full disk.
    out.close();
    if (!out)
        throw std::runtime_error("cannot write " + path.string());
}

// Hand-picked records: one for every branch of the detail-distance rules.
const std::vector<TObjRecordDef> kPickedRecords = {
    {1, 0, 5.5f, 9.0f},           {2, 2, 5.5f, 9.0f},     {4, 0, 2.0f, 8.0f},   {6, 3, 12.0f, 20.0f},
    {6, 7, 1.5f, 2.0f},           {8, 8, 6.0f, 6.0f},     {8, 99, 3.0f, 4.0f},  {11, 2, 1.0f, 1.0f},
    {13, 1, 2.0f, 2.0f},          {15, 0, 10.0f, -10.0f}, {25, 0, 7.0f, 3.0f},  {4, 0, 3.0f, 3.0f},
    {6, 8, 4.0f, 4.0f},           {0, 0, 0.0f, 0.0f},     {3, 1, -2.5f, 6.25f}, {5, 4, 8.0f, 2.0f},
    {9, 7, 3.5f, 1.25f},          {10, 0, 20.0f, 5.0f},   {19, 3, 0.75f, 0.5f}, {20, 2, 4.0f, 4.0f},
    {0x80000001u, 1, 2.0f, 2.0f},
};

std::vector<TObjRecordDef> MakeRecords()
{
    std::vector<TObjRecordDef> records = kPickedRecords;
    static const std::int32_t subtypes[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 99};
    // A fixed start, independent of the file seed: the records are the same for every seed. The
    // draws below run in sequence, so adding or moving one changes the records after it.
    std::uint32_t state = 0xC0FFEEu;
    // 300 records over 26 classes give classes 0 to 13 twelve records and classes 14 to 25 eleven.
    // With the 21 picked ones the file has 321 records.
    for (int i = 0; i < 300; ++i) {
        const auto type = static_cast<std::uint32_t>(i % 26); // every class 0 to 25
        const std::int32_t subtype = subtypes[NextRandom(state) % 10];
        // Quarter steps from 0.25 to 40: exact in single precision.
        const float a = static_cast<float>(NextRandom(state) % 160 + 1) / 4.0f;
        float b = static_cast<float>(NextRandom(state) % 160 + 1) / 4.0f;
        // About one record in ten gets a negative second size.
        if (NextRandom(state) % 10 == 0)
            b = -b;
        records.push_back({type, subtype, a, b});
    }
    return records;
}

// Field values, offsets ascending. Switches hold the value their page writes,
// ranges and volumes sit inside their controls' ranges.
const std::vector<TPrefsValue> kSinglePrefs = {
    {4, 100},  {8, 100},  {12, 90},  {16, 110}, {20, 80},  {24, 90},  {28, 100}, {32, 100},   {36, 1},
    {40, 100}, {44, 1},   {48, 100}, {52, 1},   {64, 100}, {68, 100}, {72, 1},   {76, 1},     {80, 2},
    {84, 0},   {88, 75},  {92, 85},  {96, 60},  {100, 0},  {104, 0},  {108, 1},  {112, 1},    {116, 0},
    {120, 1},  {124, 1},  {128, 1},  {132, 1},  {136, 0},  {140, 1},  {144, 1},  {148, 100},  {152, 100},
    {172, 36}, {176, 15}, {180, 2},  {184, 0},  {188, 3},  {192, 2},  {196, 12}, {212, 1024}, {216, 768},
    {220, 4},  {224, 0},  {228, 0},  {232, 0},  {236, 0},  {244, 1},
};

// The multiplayer file differs in places, so a test can tell which file was used.
const std::vector<TPrefsValue> kMultiPrefs = {
    {4, 80},    {8, 70},    {12, 60},  {16, 120}, {20, 50}, {24, 70}, {28, 0},  {32, 100},  {36, 0},
    {40, 50},   {44, 0},    {48, 0},   {52, 0},   {64, 0},  {68, 0},  {72, 2},  {76, 0},    {80, 2},
    {84, 1},    {88, 40},   {92, 100}, {96, 30},  {100, 1}, {104, 0}, {108, 0}, {112, 0},   {116, 1},
    {120, 0},   {124, 0},   {128, 0},  {132, 0},  {136, 1}, {140, 0}, {144, 0}, {148, 150}, {152, 80},
    {172, 256}, {176, 256}, {180, 0},  {184, 2},  {188, 0}, {192, 5}, {196, 6}, {212, 800}, {216, 600},
    {220, 0},   {224, 1},   {228, 2},  {232, 1},  {236, 1}, {244, 0},
};

} // namespace

// Two values per mission type, German at index 2 * type and Allied at 2 * type + 1: Recon is type
// 1, so its 10 and 8 sit at indexes 2 and 3.
const std::array<float, MissionValueCount> DefaultMissionTable = {
    // German, Allies per mission type
    10, 12, // Bomb
    10, 8,  // Recon
    5,  6,  // Attack
    5,  4,  // Arty Spotting
    10, 10, // CAP
    5,  5,  // Barrage
    5,  5,  // Balloon Attack
    10, 10, // Escort
    10, 10, // Balloon Defense
    5,  5,  // Support Defense
    5,  5,  // Support Attack
    10, 10, // Support Barrage
    5,  5,  // Offensive Patrol
    5,  5,  // Lone Wolf
};

// The offsets are not evenly spaced: after 1484492 comes 1484504. Each value therefore carries its
// own file offset, and the bytes in the gaps stay filler.
const std::array<TGunnerValue, 11> DefaultGunnerTable = {{
    {1484472, 1250.0f},
    {1484476, -20.0f},
    {1484480, 75.0f},
    {1484484, 110.0f},
    {1484488, 200.0f},
    {1484492, -15.0f},
    {1484504, -60.0f},
    {1484508, 80.0f},
    {1484512, 100.0f},
    {1484516, -20.0f},
    {1484528, -45.0f},
}};

std::string FillerBytes(std::size_t count, std::uint32_t seed)
{
    std::string bytes(count, '\0');
    std::uint32_t state = seed == 0 ? 1u : seed;
    std::size_t i = 0;
    for (; i + 4 <= count; i += 4)
        PutU32(bytes, i, NextRandom(state));
    // The last one to three bytes take one draw each: a count of 10 uses two whole words, then two
    // draws for the remaining bytes.
    for (; i < count; ++i)
        bytes[i] = static_cast<char>(NextRandom(state) & 0xFFu);
    return bytes;
}

const std::vector<TPrefsValue>& SyntheticPrefsValues(bool multiplayer)
{
    return multiplayer ? kMultiPrefs : kSinglePrefs;
}

std::uint16_t SyntheticMapIconMask(bool multiplayer)
{
    return multiplayer ? 0x0FFFu : 0x0A5Bu;
}

std::string SyntheticPrefsBytes(bool multiplayer, std::uint32_t seed)
{
    // Salts 1 and 2 separate the two preference files, 3 is used for the object data and 4 for the
    // full executable; other executables take theirs from the name.
    std::string bytes = FillerBytes(PrefsFileSize, Mix(seed, multiplayer ? 2u : 1u));
    PutU16(bytes, 2, SyntheticMapIconMask(multiplayer));
    for (const TPrefsValue& field : SyntheticPrefsValues(multiplayer))
        PutU32(bytes, field.offset, static_cast<std::uint32_t>(field.value));
    return bytes;
}

const std::vector<TObjRecordDef>& SyntheticObjRecords()
{
    static const std::vector<TObjRecordDef> records = MakeRecords();
    return records;
}

std::string ObjDatBytes(const std::vector<TObjRecordDef>& records, std::uint32_t seed, int objCount)
{
    std::string bytes = FillerBytes(ObjHeaderSize + ObjRecordSize * records.size(), Mix(seed, 3u));
    // The count field has 16 bits, so a larger number wraps: 65536 would be stored as 0. An
    // explicit objCount may disagree with the records present, and the file's size still follows
    // the records.
    PutU16(bytes, ObjCountOffset, static_cast<std::uint16_t>(objCount < 0 ? records.size() : objCount));
    for (std::size_t i = 0; i < records.size(); ++i) {
        // Record 2 starts at 100 + 2 * 100 = 300. Bytes of a record that are not written below
        // remain filler.
        const std::size_t base = ObjHeaderSize + ObjRecordSize * i;
        const TObjRecordDef& r = records[i];
        PutU32(bytes, base + 0, r.objType);
        PutU32(bytes, base + 4, static_cast<std::uint32_t>(r.objSubtype));
        PutFloat(bytes, base + 28, r.sizeA);
        PutFloat(bytes, base + 32, r.sizeB);
        // Stale detail fields, as an older recomputation might have left them.
        PutU32(bytes, base + 40, 1000);
        PutU32(bytes, base + 44, 1500);
        PutU32(bytes, base + 48, 2000);
        PutU32(bytes, base + 52, 2500);
        PutU32(bytes, base + 56, 10);
        PutU32(bytes, base + 60, static_cast<std::uint32_t>(i % 50));
        PutU32(bytes, base + 64, 19);
    }
    return bytes;
}

std::string SyntheticObjDatBytes(std::uint32_t seed)
{
    return ObjDatBytes(SyntheticObjRecords(), seed);
}

std::string SyntheticExeBytes(std::uint32_t seed)
{
    std::string bytes = FillerBytes(ExeFileSize, Mix(seed, 4u));
    bytes[0] = 'M';
    bytes[1] = 'Z';
    // The 28 floats fill 1580112 to 1580223. The four bytes written at 1580225 start one filler
    // byte later, so the two do not overlap.
    for (std::size_t i = 0; i < DefaultMissionTable.size(); ++i)
        PutFloat(bytes, 1580112 + 4 * i, DefaultMissionTable[i]);
    for (const TGunnerValue& g : DefaultGunnerTable)
        PutFloat(bytes, g.offset, g.value);
    PutU32(bytes, 1580225, 0x04010302u); // bytes 02 03 01 04
    return bytes;
}

std::string SyntheticOtherExeBytes(const std::string& name, std::uint32_t seed)
{
    std::string bytes = FillerBytes(OtherExeFileSize, Mix(seed, NameSalt(name)));
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

std::string SyntheticSimIniText()
{
    const char* lines[] = {
        "; Simulation tuning for the flight model and the AI.",
        "[general]",
        "version=1.09",
        "debuglog=0",
        "",
        "; Gunners, panic and bullets",
        "[baron]",
        "groundgunnernoise=700",
        "groundgunnerbase=30",
        "groundgunnerconvergence=1000",
        "tailgunnernoise=240",
        "tailgunnerbase=12",
        "tailgunnerconvergence=1300",
        "prefspanicchance=160",
        "prefspanictime=140",
        "bulletmassfactor=2",
        "takeoffinterval=0.3",
        "prefsExpHard=3000",
        "prefsExpEasy=2000",
        "prefsGHard=3000",
        "prefsGEasy=2000",
        "aileronfactor=1.25",
        "",
        "[flight]",
        "; standard gravity",
        "gravity=9.81",
        "airdensity=1.225",
        "",
    };
    std::string text;
    // The empty strings become blank lines, and the last one leaves the text ending in a blank
    // line.
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}

std::string SyntheticPanelIniText()
{
    return "[settings]\r\naczoom=100\r\nfxzoom=100\r\nobjzoom=100\r\nmindist=2000\r\n";
}

std::string SyntheticMenuWave()
{
    const std::uint32_t rate = 22050;
    const std::uint32_t samples = rate / 2;
    const std::uint32_t dataSize = samples * 2;
    // Half a second is 11025 samples of two bytes, 22050 in all, so the file has 22094 bytes. The
    // size at offset 4 leaves out the first 8 bytes and is 22086.
    std::string wav(44 + dataSize, '\0');
    std::memcpy(&wav[0], "RIFF", 4);
    PutU32(wav, 4, 36 + dataSize);
    std::memcpy(&wav[8], "WAVEfmt ", 8);
    PutU32(wav, 16, 16);       // fmt chunk size
    PutU16(wav, 20, 1);        // PCM
    PutU16(wav, 22, 1);        // mono
    PutU32(wav, 24, rate);     // sample rate
    PutU32(wav, 28, rate * 2); // byte rate
    PutU16(wav, 32, 2);        // block align
    PutU16(wav, 34, 16);       // bits per sample
    std::memcpy(&wav[36], "data", 4);
    PutU32(wav, 40, dataSize);
    const double pi = 3.14159265358979323846;
    for (std::uint32_t i = 0; i < samples; ++i) {
        // A quarter of full scale peaks near 8192, well inside 16 bits. 440 Hz for half a second
        // makes 220 whole cycles, so the tone ends close to zero, without a step. The casts keep
        // the two's complement pattern of negative samples.
        const double s = 0.25 * std::sin(2.0 * pi * 440.0 * i / rate);
        PutU16(wav, 44 + 2 * i, static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(s * 32767.0))));
    }
    return wav;
}

// Writes the files one after another. A failure ends the run by an exception, and files already
// written stay. Errors from the filesystem calls derive from std::runtime_error as well, so
// callers need to catch just that.
void MakeSyntheticGameFolder(const std::string& folder, const TSyntheticOptions& options)
{
    const fs::path root(folder);
    fs::create_directories(root);
    if (options.singlePrefs)
        WriteFile(root / SinglePrefsName, SyntheticPrefsBytes(false, options.seed));
    if (options.multiPrefs)
        WriteFile(root / MultiPrefsName, SyntheticPrefsBytes(true, options.seed));
    if (options.objDat)
        WriteFile(root / ObjDatName, SyntheticObjDatBytes(options.seed));
    for (const std::string& name : options.exeNames) {
        std::string lower = name;
        // The lower-case copy serves the comparison alone; the file keeps the spelling it was
        // given, so "BARON.EXE" gets the full build under that name.
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        WriteFile(root / name,
                  lower == "baron.exe" ? SyntheticExeBytes(options.seed) : SyntheticOtherExeBytes(name, options.seed));
    }
    if (options.simIni)
        WriteFile(root / SimIniName, SyntheticSimIniText());
    if (options.panelIni)
        WriteFile(root / PanelIniName, SyntheticPanelIniText());
    if (options.menuSound)
        WriteFile(root / MenuSoundName, SyntheticMenuWave());
}

} // namespace roder::synthetic
