#pragma once
// A page's settings, one row each: the control with its label, place and hint, and where
// its value is stored (a preferences field with its rule, or an INI key). Making the
// controls and loading and saving the preferences fields walk the same rows, in row order
// (a save by save rank, FieldTable.h); the INI keys are walked in the order the file
// declares them, the keys no row shows written with their defaults.
//
//   const TSetting rows[] = {
//       {"LMDCheckBox1", Box(&LMDCheckBox1), Label("LMDLabel10", "Vulnerable", {8, 58}), QRect(120, 60, 23, 22),
//        PrefsSwitch(112, TTicked::IfZero, kZeroOne), "Your plane can be damaged."},
//       StoredOnly(PrefsConstant(80, 2, kSavedFirst)),
//       {"LMDSpinEdit3", Spin(&LMDSpinEdit3, 10, 100, 100), Label("LMDLabel7", "GG Noise", {608, 138}),
//        QRect(704, 138, 84, 26), Ini(simini::kGroundGunnerNoise), "Jitter in the ground gunners aim."},
//   };
//   m_settings = TSettingTable(this, rows, simini::kKeys);
//
// Titles, buttons and hidden spots are no settings and are made by the page's own code.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <variant>
#include <vector>

#include "gamefiles/IniKeys.h"
#include "widgets/forms/FieldTable.h"

class QWidget;

namespace roder {

class TIniFile;
class TLabel;

using TSpinRange = TIniRange;

// The control a row makes; member receives it.
struct TBoxSpec {
    TCheckBox** member;
};
struct TSpinSpec {
    TSpinEdit** member;
    std::optional<TSpinRange> range; // none for an INI key's control: the key's range
    int arrowStep;
    int pageStep;
    int value; // at design
};
struct TListSpec {
    TComboBox** member;
    QStringList items;
    bool typing;
    QString designText; // shown while no item is selected; empty: the list's own
};
struct TBarSpec {
    TTrackBar** member;
};
using TControlSpec = std::variant<std::monostate, TBoxSpec, TSpinSpec, TListSpec, TBarSpec>;

inline TControlSpec Box(TCheckBox** member)
{
    return TBoxSpec{member};
}
inline TControlSpec Spin(TSpinEdit** member, TSpinRange range, int arrowStep, int pageStep, int value)
{
    return TSpinSpec{member, range, arrowStep, pageStep, value};
}
inline TControlSpec Spin(TSpinEdit** member, int arrowStep, int pageStep, int value)
{
    return TSpinSpec{member, std::nullopt, arrowStep, pageStep, value};
}
inline TControlSpec List(TComboBox** member, QStringList items, bool typing, QString designText = QString())
{
    return TListSpec{member, std::move(items), typing, std::move(designText)};
}
inline TControlSpec Bar(TTrackBar** member)
{
    return TBarSpec{member};
}

// The label beside a row's control; its text also names the control for assistive technology.
struct TLabelSpec {
    const char* name = nullptr;
    const char* text = nullptr; // "\n" breaks lines
    QPoint place;
    QColor colour = QColor();  // invalid: the normal text colour
    TLabel** member = nullptr; // for the page's own use of the label
};

inline TLabelSpec Label(const char* name, const char* text, QPoint place)
{
    return {name, text, place};
}
inline TLabelSpec Label(const char* name, const char* text, QPoint place, TLabel** member)
{
    return {name, text, place, QColor(), member};
}
inline TLabelSpec Label(const char* name, const char* text, QPoint place, const QColor& colour)
{
    return {name, text, place, colour};
}

// What a preferences field stores, without its control (bound when the control is made).
struct TSwitchRule {
    TTicked load;
    TSwitchValues save;
};
struct TValueRule {}; // a spin edit's value or a track bar's position, clamped into its range
struct TPositionRule {};
struct TCodeRule {
    std::vector<std::int32_t> codes; // codes[position]
};
using TPrefsRule = std::variant<TSwitchRule, TValueRule, TPositionRule, TCodeRule, TConstantBinding, TFlagBinding>;

struct TPrefsStore {
    std::uint32_t offset;
    TPrefsRule rule;
    int saveRank = 0;
};
inline TPrefsStore PrefsSwitch(std::uint32_t offset, TTicked load, TSwitchValues save)
{
    return {offset, TSwitchRule{load, save}};
}
inline TPrefsStore PrefsValue(std::uint32_t offset)
{
    return {offset, TValueRule{}};
}
inline TPrefsStore PrefsPosition(std::uint32_t offset, int saveRank = 0)
{
    return {offset, TPositionRule{}, saveRank};
}
inline TPrefsStore PrefsCode(std::uint32_t offset, std::vector<std::int32_t> codes)
{
    return {offset, TCodeRule{std::move(codes)}};
}
inline TPrefsStore PrefsConstant(std::uint32_t offset, std::int32_t value, int saveRank = 0)
{
    return {offset, TConstantBinding{value}, saveRank};
}
inline TPrefsStore PrefsFlag(std::uint32_t offset, std::uint32_t sourceOffset, std::int32_t equals)
{
    return {offset, TFlagBinding{sourceOffset, equals}};
}

struct TIniStore {
    const TIniKey* key;
};
inline TIniStore Ini(const TIniKey& key)
{
    return {&key};
}

// A setting the page loads and saves by its own code (its rule fits no shared encoding).
struct TPageOwnStore {};

using TStore = std::variant<TPageOwnStore, TPrefsStore, TIniStore>;

struct TSetting {
    const char* name; // the control's object name; null for a stored value without a control
    TControlSpec control;
    TLabelSpec label;
    QRect place;
    TStore store;
    QString hint;
    bool concealed = false; // never shown nor usable, label too; still loaded and saved
};

// A preferences field with no control: written by every save, never read.
inline TSetting StoredOnly(TPrefsStore store)
{
    return {nullptr, {}, {}, {}, std::move(store), {}};
}

class TSettingTable {
public:
    TSettingTable() = default;
    // Makes every row's label and control on page, in row order, and binds them to their
    // fields and keys. iniKeys: the declared keys of the INI file the rows' keys belong to.
    // std::logic_error when a control does not fit its rule (TIniFields for the keys).
    TSettingTable(QWidget* page, std::span<const TSetting> rows, std::span<const TIniKey* const> iniKeys = {});

    // The field at offset is not in this play mode: when a load reaches it, its control and
    // label are hidden for the life of the page; it is neither read nor written.
    // std::logic_error when no row stores that offset.
    void Withdraw(std::uint32_t offset);

    void LoadPrefs(TPrefsFile& file) { LoadFields(file, m_fields); }
    void SavePrefs(TPrefsFile& file) { SaveFields(file, m_fields); }
    void LoadIni(const TIniFile& ini) const { m_ini.Load(ini); }
    void SaveIni(TIniFile& ini) const { m_ini.Save(ini); }

private:
    std::vector<TPrefsField> m_fields;     // the rows' preferences fields, in row order
    std::vector<TAbsentBinding> m_showing; // per field: its control and label
    TIniFields m_ini;
};

} // namespace roder
