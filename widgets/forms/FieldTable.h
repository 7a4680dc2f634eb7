#pragma once
// Declarative field tables of the settings pages, made from their setting rows
// (TSettingTable.h): offset, control, load rule, save rule, in the order the load visits
// them. LoadFields and SaveFields walk the rows in that order; where the save order differs,
// rows carry a save rank and the save walks them by rank, in table order within a rank.
// Rules that only one page has stay in that page.
//
//   m_fields = {
//       {36, Switch(LMDCheckBox1, TTicked::IfOne, kOneZero)},
//       {4, Integer(LMDSpinEdit1)},
//       {72, ListPosition(LMDComboBox1)},
//       {172, CodeList(LMDComboBox1, PlayerCodes)},
//       {232, FlagIfEquals(172, 256)},
//       {80, Constant(2), kSavedFirst},
//   };
//   LoadFields(prefs, m_fields);
//   SaveFields(prefs, m_fields);
//
// File errors (TInOutError) pass through: the rows walked before the failure stand.
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "gamefiles/IniKeys.h"
#include "gamefiles/TPrefsFile.h"

class QWidget;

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

struct TAbsentBinding { // a field this play mode lacks: when the load reaches it, these are hidden;
                        // never read nor written
    std::vector<QWidget*> shown;
};

using TBinding = std::variant<TSwitchBinding, TSpinBinding, TTrackBinding, TListBinding, TCodeListBinding,
                              TConstantBinding, TFlagBinding, TAbsentBinding>;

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

// A row's place in the save walk: rank 0 unless the page saves it earlier.
inline constexpr int kSavedFirst = -1;

// One row of a page's table: a signed 32-bit little-endian field.
struct TPrefsField {
    TPrefsField(std::uint32_t offset, TBinding binding, int saveRank = 0)
        : offset(offset), binding(std::move(binding)), saveRank(saveRank)
    {
    }

    std::uint32_t offset;
    TBinding binding; // constants and flags are save-only
    int saveRank;

    // The value this row last read from or wrote to the file. A list showing no item writes
    // it back instead of -1; without one (its load failed before this row) the field is left
    // as it is in the file.
    std::optional<std::int32_t> stored;
};

void LoadFields(TPrefsFile& file, std::span<TPrefsField> fields);
void SaveFields(TPrefsFile& file, std::span<TPrefsField> fields);

std::int32_t SpinValue(const TSpinEdit* spin);
void SetSpinValue(TSpinEdit* spin, std::int32_t value);

// A declared key of an INI file shown in a spin edit.
struct TIniField {
    const TIniKey* key;
    TSpinEdit* spin;
};

// The keys of one INI file bound to their spin edits. Load and save walk the file's declared
// keys in their order: a key's value is read into its spin edit (clamped) and written from it;
// a key that no control shows is not read, and every save writes its default.
class TIniFields {
public:
    TIniFields() = default;
    // std::logic_error unless every row names a declared key with a control, every such key
    // has one row, and the row's spin edit has the key's range.
    TIniFields(std::span<const TIniKey* const> keys, std::initializer_list<TIniField> rows)
        : TIniFields(keys, std::span<const TIniField>(rows.begin(), rows.size()))
    {
    }
    TIniFields(std::span<const TIniKey* const> keys, std::span<const TIniField> rows);

    void Load(const TIniFile& ini) const;
    void Save(TIniFile& ini) const;

private:
    std::vector<TIniField> m_walk; // every declared key in order; no spin edit for keys without a control
};

} // namespace roder
