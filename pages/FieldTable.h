#pragma once
// Declarative field tables of the settings pages. A page lists its preferences fields once,
// in the order of its field table: offset, control, load rule, save rule. LoadFields and
// SaveFields walk the rows in that order (or in an explicit order of offsets when the save
// order differs from the load order). Page-specific rules stay in the page.
//
//   m_fields = {
//       {36, Switch(LMDCheckBox1, TTicked::IfOne, kOneZero)},
//       {4, Integer(LMDSpinEdit1)},
//       {72, ListPosition(LMDComboBox1)},
//       {172, CodeList(LMDComboBox1, PlayerCodes)},
//       {232, FlagIfEquals(172, 256)},
//       {80, Constant(2)},
//   };
//   LoadFields(prefs, m_fields);
//   SaveFields(prefs, m_fields, {80, 228, 112, 116});
//
// File errors (TInOutError) pass through: the rows walked before the failure stand.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gamefiles/TPrefsFile.h"

namespace roder {

class TCheckBox;
class TComboBox;
class TSpinEdit;
class TTrackBar;

// When a stored value ticks a switch.
enum class TTicked {
    IfOne,     // v == 1
    IfNonZero, // v != 0
    IfZero,    // v == 0 (inverted)
    IfNotOne,  // v != 1 (inverted "exactly 1": 1 clears, anything else ticks)
    IfHundred, // v == 100
};

// What a switch stores.
struct TSwitchValues {
    std::int32_t ticked;
    std::int32_t cleared;
};
inline constexpr TSwitchValues kOneZero{1, 0};
inline constexpr TSwitchValues kHundredZero{100, 0};
inline constexpr TSwitchValues kZeroOne{0, 1};
inline constexpr TSwitchValues kZeroHundred{0, 100};

bool TickedBy(TTicked rule, std::int32_t stored);

// The bindings: one small type per encoding.
struct TSwitchBinding {
    TCheckBox* box;
    TTicked load;
    TSwitchValues save;
};
struct TSpinBinding { // clamped into the spin edit's range; saved as its value
    TSpinEdit* spin;
};
struct TTrackBinding { // clamped into 0..100; saved as the position
    TTrackBar* bar;
};
struct TListBinding { // item position (in a list that takes typing, of the item its text names);
                      // outside the list: no item selected
    TComboBox* list;
};
struct TCodeListBinding { // item position <-> code; a code without a row leaves the list as it is
    TComboBox* list;
    std::vector<std::int32_t> codes; // codes[position]
};
struct TConstantBinding { // save only
    std::int32_t value;
};
struct TFlagBinding { // save only: ticked value when the value saved at sourceOffset equals `equals`
    std::uint32_t sourceOffset;
    std::int32_t equals;
    std::int32_t whenEqual = 1;
    std::int32_t otherwise = 0;
};

using TBinding = std::variant<TSwitchBinding, TSpinBinding, TTrackBinding, TListBinding, TCodeListBinding,
                              TConstantBinding, TFlagBinding>;

inline TBinding Switch(TCheckBox* box, TTicked load, TSwitchValues save)
{
    return TSwitchBinding{box, load, save};
}
inline TBinding Integer(TSpinEdit* spin)
{
    return TSpinBinding{spin};
}
inline TBinding Integer(TTrackBar* bar)
{
    return TTrackBinding{bar};
}
inline TBinding ListPosition(TComboBox* list)
{
    return TListBinding{list};
}
inline TBinding CodeList(TComboBox* list, std::vector<std::int32_t> codes)
{
    return TCodeListBinding{list, std::move(codes)};
}
inline TBinding Constant(std::int32_t value)
{
    return TConstantBinding{value};
}
inline TBinding FlagIfEquals(std::uint32_t sourceOffset, std::int32_t equals)
{
    return TFlagBinding{sourceOffset, equals};
}

enum class TDirection { LoadAndSave, LoadOnly, SaveOnly };

// One row of a page's table: a signed 32-bit little-endian field.
struct TPrefsField {
    TPrefsField(std::uint32_t offset, TBinding binding, TDirection direction = TDirection::LoadAndSave)
        : offset(offset), binding(std::move(binding)), direction(direction)
    {
    }

    std::uint32_t offset;
    TBinding binding;
    TDirection direction; // constants and flags are always save-only

    // The value this row last read from or wrote to the file. A list showing no item writes
    // it back instead of -1; without one (its load failed before this row) the field is left
    // as it is in the file.
    std::optional<std::int32_t> stored;
};

// Table order.
void LoadFields(TPrefsFile& file, std::span<TPrefsField> fields);
void SaveFields(TPrefsFile& file, std::span<TPrefsField> fields);
// An explicit order of offsets (each must name a row of the table; std::logic_error otherwise).
void LoadFields(TPrefsFile& file, std::span<TPrefsField> fields, std::initializer_list<std::uint32_t> order);
void SaveFields(TPrefsFile& file, std::span<TPrefsField> fields, std::initializer_list<std::uint32_t> order);

// One row for the INI files: ReadInt with the default into a spin edit (clamped), WriteInt from it.
struct TIniField {
    std::string key;
    std::int32_t defaultValue;
    TSpinEdit* spin;
};

std::int32_t SpinValue(const TSpinEdit* spin);
void SetSpinValue(TSpinEdit* spin, std::int32_t value);

// For TSimIniFile and TPanelIniFile (anything with ReadInt(key, default) and WriteInt(key, value)).
template <typename TIni> void LoadIniFields(const TIni& ini, std::span<const TIniField> fields)
{
    for (const TIniField& field : fields)
        SetSpinValue(field.spin, ini.ReadInt(field.key, field.defaultValue));
}

template <typename TIni> void SaveIniFields(TIni& ini, std::span<const TIniField> fields)
{
    for (const TIniField& field : fields)
        ini.WriteInt(field.key, SpinValue(field.spin));
}

} // namespace roder
