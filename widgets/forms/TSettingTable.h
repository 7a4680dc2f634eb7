#pragma once
// A page's or window's settings, one row each: the control with its label, place and hint,
// and where its value is stored (a preferences field with its rule, an INI key, or a float in
// the executable). Making the controls and loading and saving walk the same rows, in row
// order; a preferences save walks them by save rank, in row order within a rank. The INI keys
// are walked in the order the file declares them, the keys no row shows written with their
// defaults.
//
//   const TSetting rows[] = {
//       {"LMDCheckBox1", Box(&LMDCheckBox1), Label("LMDLabel10", "Vulnerable", {8, 58}), QRect(120, 60, 23, 22),
//        PrefsSwitch(112, TTicked::IfZero, kZeroOne), "Your plane can be damaged."},
//       StoredOnly(PrefsConstant(80, 2, kSavedFirst)),
//       {"LMDSpinEdit3", Spin(&LMDSpinEdit3, {.arrowStep = 10, .pageStep = 100}), Label("LMDLabel7", "GG Noise",
//        {608, 138}), QRect(704, 138, 84, 26), Ini(simini::kGroundGunnerNoise), "Jitter in the ground gunners aim."},
//   };
//   m_settings = TSettingTable(this, rows, SimIni());
//   ...
//   m_settings.Load(*m_context.install); // FormShow
//   m_settings.Save(*m_context.install); // the save button
//
// Titles, buttons and hidden spots are no settings and are made by the page's own code.
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "gamefiles/IniKeys.h"

class QWidget;

namespace roder {

class TCheckBox;
class TComboBox;
class TEdit;
class TFloatSpinEdit;
class TIniFile;
class TLabel;
class TPrefsFile;
class TSpinEdit;
class TTrackBar;
struct TInstallContext;

using TSpinRange = TIniRange;

// ------------------------------------------------------------------ the control a row makes

struct TSpinDesign {
    std::optional<TSpinRange> range = std::nullopt; // none for an INI key's control: the key's range
    int arrowStep = 1;
    int pageStep = 10;
    std::optional<int> value = std::nullopt; // at design; none: the INI key's default
};
struct TFloatSpinDesign {
    double minimum = 0;
    double maximum = 100;
    double step = 1;
    double largeStep = 10;
};
// How an edit shows a float and reads it back (TRoderError for a text that is no number).
struct TFloatText {
    std::function<QString(float)> show = {};
    std::function<float(const QString&)> read = {};
};

struct TBoxControl {
    TCheckBox** member;
    int glyph; // the side of the tick box
};
struct TSpinControl {
    TSpinEdit** member;
    TSpinDesign design;
};
struct TFloatSpinControl {
    TFloatSpinEdit** member;
    TFloatSpinDesign design;
};
struct TEditControl {
    TEdit** member;
    TFloatText text;
    QString designText;
};
struct TListControl {
    TComboBox** member;
    QStringList items;
    bool typing;
    QString designText; // shown while no item is selected; empty: the list's own
};
struct TBarControl {
    TTrackBar** member;
};
using TRowControl =
    std::variant<std::monostate, TBoxControl, TSpinControl, TFloatSpinControl, TEditControl, TListControl, TBarControl>;

inline TRowControl Box(TCheckBox** member, int glyph = 20)
{
    return TBoxControl{member, glyph};
}
inline TRowControl Spin(TSpinEdit** member, TSpinDesign design)
{
    return TSpinControl{member, design};
}
inline TRowControl FloatSpin(TFloatSpinEdit** member, TFloatSpinDesign design)
{
    return TFloatSpinControl{member, design};
}
inline TRowControl NumberEdit(TEdit** member, TFloatText text, QString designText)
{
    return TEditControl{member, std::move(text), std::move(designText)};
}
inline TRowControl List(TComboBox** member, QStringList items, bool typing, QString designText = QString())
{
    return TListControl{member, std::move(items), typing, std::move(designText)};
}
inline TRowControl Bar(TTrackBar** member)
{
    return TBarControl{member};
}

// Where place puts a label.
enum class TLabelAnchor {
    TopLeft,
    RightEnd, // place.x is where the label ends; it is centred on its control's height
};

// The label beside a row's control; its text also names the control for assistive technology.
struct TRowLabel {
    const char* name = nullptr; // null: no label, the text only names the control
    QString text = {};          // "\n" breaks lines
    QPoint place = {};
    QColor colour = QColor();  // invalid: the normal text colour
    TLabel** member = nullptr; // for the page's own use of the label
    int fontPixels = 19;
    bool opaque = false;
    TLabelAnchor anchor = TLabelAnchor::TopLeft;
    QString accessibleName = {}; // empty: the text, on one line
};

inline TRowLabel Label(const char* name, const char* text, QPoint place)
{
    return {name, QString::fromLatin1(text), place};
}
inline TRowLabel Label(const char* name, const char* text, QPoint place, TLabel** member)
{
    return {name, QString::fromLatin1(text), place, QColor(), member};
}
inline TRowLabel Label(const char* name, const char* text, QPoint place, const QColor& colour)
{
    return {name, QString::fromLatin1(text), place, colour};
}
// No label: the control is named so.
inline TRowLabel Named(QString accessibleName)
{
    return {.text = std::move(accessibleName)};
}

// ------------------------------------------------------------------ where a row's value is kept

// When a stored value ticks a switch.
enum class TTicked {
    IfOne,     // v == 1
    IfNonZero, // v != 0
    IfZero,    // v == 0 (inverted)
    IfNotOne,  // v != 1 (inverted "exactly 1": 1 clears, anything else ticks)
    IfHundred, // v == 100
};
bool TickedBy(TTicked rule, std::int32_t stored);

// What a switch stores.
struct TSwitchValues {
    std::int32_t ticked;
    std::int32_t cleared;
};
inline constexpr TSwitchValues kOneZero{1, 0};
inline constexpr TSwitchValues kHundredZero{100, 0};
inline constexpr TSwitchValues kZeroOne{0, 1};
inline constexpr TSwitchValues kZeroHundred{0, 100};

// A row's place in the save walk: rank 0 unless the page saves it earlier.
inline constexpr int kSavedFirst = -1;

// The rules of a signed 32-bit little-endian preferences field, or of one bit of a 16-bit one.
struct TSwitchRule {
    TTicked load;
    TSwitchValues save;
};
struct TValueRule {};    // a spin edit's value or a track bar's position, clamped into its range
struct TPositionRule {}; // the list's item position (in a list that takes typing, of the item its text names);
                         // outside the list: no item selected
struct TCodeRule {       // item position <-> code; a code without a row leaves the list as it is
    std::vector<std::int32_t> codes; // codes[position]
};
struct TConstantRule { // save only, no control
    std::int32_t value;
};
struct TFlagRule { // save only, no control: 1 when the value saved at sourceOffset equals `equals`, else 0
    std::uint32_t sourceOffset;
    std::int32_t equals;
};
// A check box on one bit of a 16-bit word. The rows of one word load it with one read and
// save it with one write, at the first of them; the bits no row shows keep what the last load
// read (0 before any).
struct TBitRule {
    int bit;
};
using TPrefsRule = std::variant<TSwitchRule, TValueRule, TPositionRule, TCodeRule, TConstantRule, TFlagRule, TBitRule>;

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
    return {offset, TConstantRule{value}, saveRank};
}
inline TPrefsStore PrefsFlag(std::uint32_t offset, std::uint32_t sourceOffset, std::int32_t equals)
{
    return {offset, TFlagRule{sourceOffset, equals}};
}
inline TPrefsStore PrefsBit(std::uint32_t offset, int bit)
{
    return {offset, TBitRule{bit}};
}

struct TIniStore {
    const TIniKey* key;
};
inline TIniStore Ini(const TIniKey& key)
{
    return {&key};
}

// A float in the game's executable, on a float spin edit (clamped into its range, shown
// whole) or an edit (as its text rule shows it); saved rounded to single precision.
struct TExeStore {
    std::uint32_t offset;
};
inline TExeStore ExeFloat(std::uint32_t offset)
{
    return {offset};
}

// A setting the page loads and saves by its own code (its rule fits no shared encoding).
struct TPageOwnStore {};

using TStore = std::variant<TPageOwnStore, TPrefsStore, TIniStore, TExeStore>;

struct TSetting {
    const char* name = nullptr; // the control's object name; null for a stored value without a control
    TRowControl control = {};
    TRowLabel label = {};
    QRect place = {};
    TStore store = {};
    QString hint = {};
    bool concealed = false; // never shown nor usable, label too; still loaded and saved
};

// A preferences field with no control: written by every save, never read.
inline TSetting StoredOnly(TPrefsStore store)
{
    return {nullptr, {}, {}, {}, std::move(store), {}};
}

// The INI file the rows' keys belong to: its declared keys, and how it is named in the game folder.
struct TIniFileKeys {
    std::span<const TIniKey* const> keys = {};
    std::function<std::shared_ptr<TIniFile>(const std::string& gameFolder)> open = {};
};
TIniFileKeys SimIni();   // rb2sim.ini
TIniFileKeys PanelIni(); // roder.ini

// What a page does itself within a load or a save of its table.
struct TOwnSteps {
    // After the rows' preferences fields, while the file is open.
    std::function<void(TPrefsFile&)> prefs = {};
    // Save: after the preferences file is closed, before the INI file.
    std::function<void()> afterPrefs = {};
    // Save: once every control is read, before any file is opened; false writes nothing.
    std::function<bool()> mayWrite = {};
};

class TSettingTable {
public:
    TSettingTable();
    // Makes every row's label and control on page, in row order, and binds them to their
    // fields and keys. std::logic_error when a control does not fit its rule, and unless
    // every key of ini with a range has one row with its control and no row names another.
    TSettingTable(QWidget* page, std::span<const TSetting> rows, TIniFileKeys ini = {});
    TSettingTable(TSettingTable&&) noexcept;
    TSettingTable& operator=(TSettingTable&&) noexcept;
    ~TSettingTable();

    // The field at offset is not in this play mode: when a load reaches it, its control and
    // label are hidden for the life of the page; it is neither read nor written.
    // std::logic_error when no row stores that offset.
    void Withdraw(std::uint32_t offset);

    // Each file the rows keep values in, one after the other: the preferences file, the INI
    // file, the executable. Each is opened, walked and closed; a file error (TInOutError,
    // TRoderError) passes through at once, the rows walked before it standing, and leaves
    // the file to its handle's end (the preferences file stays writable, TPrefsFile.h).
    // Save: false when own.mayWrite refused.
    void Load(const TInstallContext& install, const TOwnSteps& own = {});
    bool Save(const TInstallContext& install, const TOwnSteps& own = {});

    // The walks of one open file, as Load and Save make them.
    void LoadPrefs(TPrefsFile& file);
    void SavePrefs(TPrefsFile& file);
    void LoadIni(const TIniFile& ini) const;
    void SaveIni(TIniFile& ini) const;

    // The 16-bit word at offset as the next save writes it: its rows' boxes and the other bits.
    std::uint16_t Bits(std::uint32_t offset) const;

private:
    struct TRows;
    std::unique_ptr<TRows> m_rows;
};

} // namespace roder
