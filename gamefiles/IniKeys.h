#pragma once
// Every key the program reads or writes in the two INI files, declared once: name, type and
// default, and the range of the control that edits it. Start-up's defaults and the pages'
// loads and saves all walk these lists.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>

namespace roder {

class TIniFile;

struct TIniRange {
    std::int32_t minimum;
    std::int32_t maximum;
};

struct TIniKey {
    const char* name;
    // What a new file holds, and what a read gives for a missing or unusable value.
    std::variant<std::int32_t, double> defaultValue;
    // The editing control's; none for a key no control shows, which every save writes with its default.
    std::optional<TIniRange> range;

    std::int32_t IntDefault() const; // std::logic_error for a float key
};

// Writes the key's default: a float key by WriteFloat, the others by WriteInt.
void WriteDefault(TIniFile& ini, const TIniKey& key);
// The keys one after the other; a failure stops the sequence and the keys before it stay.
void WriteDefaults(TIniFile& ini, std::span<const TIniKey* const> keys);

// The file named fileName in folder: only the folder is taken from the caller.
std::string IniPathInFolder(const std::string& folder, const char* fileName);

// The game's rb2sim.ini, section "baron", in the order of every sequence of writes.
namespace simini {
inline constexpr char kFileName[] = "rb2sim.ini";
inline constexpr char kSection[] = "baron";

inline constexpr TIniRange kGunnerRange{10, 2500};
inline constexpr TIniKey kGroundGunnerNoise{"groundgunnernoise", 800, kGunnerRange};
inline constexpr TIniKey kGroundGunnerBase{"groundgunnerbase", 25, kGunnerRange};
inline constexpr TIniKey kGroundGunnerConvergence{"groundgunnerconvergence", 1020, kGunnerRange};
inline constexpr TIniKey kTailGunnerNoise{"tailgunnernoise", 250, kGunnerRange};
inline constexpr TIniKey kTailGunnerBase{"tailgunnerbase", 10, kGunnerRange};
inline constexpr TIniKey kTailGunnerConvergence{"tailgunnerconvergence", 1350, kGunnerRange};
inline constexpr TIniKey kPanicChance{"prefspanicchance", 150, TIniRange{100, 5000}};
inline constexpr TIniKey kPanicTime{"prefspanictime", 150, TIniRange{100, 1500}};
inline constexpr TIniKey kBulletMassFactor{"bulletmassfactor", 1, TIniRange{1, 250}};
inline constexpr TIniKey kTakeoffInterval{"takeoffinterval", 0.3, std::nullopt};
inline constexpr TIniKey kExpHard{"prefsExpHard", 3000, std::nullopt};
inline constexpr TIniKey kExpEasy{"prefsExpEasy", 2000, std::nullopt};
inline constexpr TIniKey kGHard{"prefsGHard", 3000, std::nullopt};
inline constexpr TIniKey kGEasy{"prefsGEasy", 2000, std::nullopt};

inline constexpr const TIniKey* kKeys[] = {
    &kGroundGunnerNoise,
    &kGroundGunnerBase,
    &kGroundGunnerConvergence,
    &kTailGunnerNoise,
    &kTailGunnerBase,
    &kTailGunnerConvergence,
    &kPanicChance,
    &kPanicTime,
    &kBulletMassFactor,
    &kTakeoffInterval,
    &kExpHard,
    &kExpEasy,
    &kGHard,
    &kGEasy,
};
} // namespace simini

// Our own roder.ini, section "settings": the inputs of the detail-distance recomputation,
// in the order of every sequence of reads and writes.
namespace panelini {
inline constexpr char kFileName[] = "roder.ini";
inline constexpr char kSection[] = "settings";

inline constexpr TIniRange kZoomRange{50, 200};
inline constexpr TIniKey kAircraftZoom{"aczoom", 100, kZoomRange};
inline constexpr TIniKey kEffectsZoom{"fxzoom", 100, kZoomRange};
inline constexpr TIniKey kObjectsZoom{"objzoom", 100, kZoomRange};
inline constexpr TIniKey kSightRange{"mindist", 2000, TIniRange{500, 10000}};

inline constexpr const TIniKey* kKeys[] = {&kAircraftZoom, &kEffectsZoom, &kObjectsZoom, &kSightRange};
} // namespace panelini

} // namespace roder
