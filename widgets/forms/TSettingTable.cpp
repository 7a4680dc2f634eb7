/*
 * Turns a table of setting rows into live widgets and carries their values between those widgets
 * and three stores: the preferences file, an INI file and the game's executable. The constructor
 * makes each row's label and control, checks that control and storage rule fit, and files the row
 * under its store, so loading and saving only walk prepared lists. Each preferences row remembers
 * the value it last read or wrote, which lets a save preserve what its control cannot show and
 * lets flag rows follow another row's value. Withdrawals belong before the first load, since
 * hiding happens during that walk.
 */
#include "widgets/forms/TSettingTable.h"

#include <QLineEdit>
#include <QWidget>

#include <algorithm>
#include <stdexcept>
#include <type_traits>

#include "gamefiles/TInstallContext.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TPrefsFile.h"
#include "gamefiles/TSimIniFile.h"
#include "patches/TExePatchFile.h"
#include "widgets/controls/Describe.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/forms/PageControls.h"

namespace roder {

namespace {

// Merges several lambdas into one callable, so std::visit picks the lambda whose parameter matches
// the alternative held by the variant.
template <class... Ts> struct TOverloaded : Ts... {
    using Ts::operator()...;
};
// Deduces the list of lambda types from the braces, since lambda types cannot be written out by
// name.
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

// A preferences field bound to its control; one per offset.
struct TSwitchBinding {
    // Load and save rules are independent, so a save can normalise: with TTicked::IfNonZero and
    // kOneZero a stored 2 ticks the box and is saved back as 1.
    TCheckBox* box;
    TTicked load;
    TSwitchValues save;
};
struct TBitsBinding { // the rows of one 16-bit word
    std::vector<std::pair<TCheckBox*, int>> boxes;
    // The bits that have a box; the others belong to nobody here and must survive a save. Boxes on
    // bits 0 and 3 give 0x0009.
    std::uint16_t Mask() const
    {
        std::uint16_t mask = 0;
        for (const auto& [box, bit] : boxes)
            mask |= static_cast<std::uint16_t>(1u << bit);
        return mask;
    }
};
struct TAbsentBinding {}; // withdrawn: hidden when the load reaches it, never read nor written
using TBinding = std::variant<TSwitchBinding, TSpinEdit*, TTrackBar*, TComboBox*, std::pair<TComboBox*, TCodeRule>,
                              TConstantRule, TFlagRule, TBitsBinding, TAbsentBinding>;

struct TPrefsField {
    std::uint32_t offset;
    TBinding binding;
    // Lower ranks are saved first. For a word shared by several bit rows, the rank of its first
    // row counts.
    int saveRank;
    std::vector<QWidget*> shown; // its controls and labels, hidden when withdrawn

    // The value this row last read from or wrote to the file. A list showing no item writes
    // it back instead of -1; without one (its load failed before this row) the field is left
    // as it is in the file.
    std::optional<std::int32_t> stored;
};

// A float of the executable and its control.
struct TExeField {
    std::uint32_t offset;
    // Both functions hold a plain pointer to the widget, so the widgets must outlive every load
    // and save of the table.
    std::function<void(float)> show;
    std::function<long double()> value;
};

// Constants and flags have no control to fill, so a load passes over them.
bool IsSaveOnly(const TPrefsField& field)
{
    return std::holds_alternative<TConstantRule>(field.binding) || std::holds_alternative<TFlagRule>(field.binding);
}

void LoadField(TPrefsFile& file, TPrefsField& field)
{
    if (std::holds_alternative<TAbsentBinding>(field.binding)) {
        // Hiding is done here and not in Withdraw, so a load that fails before this row leaves its
        // controls showing.
        for (QWidget* shown : field.shown)
            shown->hide();
        return;
    }
    if (IsSaveOnly(field))
        return;
    // Bit rows are handled ahead of the 32-bit read below, because their field is only two bytes
    // wide and the neighbouring bytes are not theirs.
    if (const auto* bits = std::get_if<TBitsBinding>(&field.binding)) {
        const std::uint16_t word = file.ReadUInt16(field.offset);
        // The whole word is kept, including bits without a box; BitsToSave takes those from here.
        field.stored = word;
        for (const auto& [box, bit] : bits->boxes)
            box->setChecked((word >> bit) & 1u);
        return;
    }
    const std::int32_t v = file.ReadInt32(field.offset);
    // Remembered before the control is set, because the control may clamp the value or be unable
    // to show it.
    field.stored = v;
    // The catch-all lambda at the end covers the kinds already dealt with above. A new binding
    // kind without its own lambda would fall into it and silently load nothing.
    std::visit(TOverloaded{
                   [v](const TSwitchBinding& b) { b.box->setChecked(TickedBy(b.load, v)); },
                   [v](TSpinEdit* spin) { spin->SetValue(v); },
                   [v](TTrackBar* bar) { bar->SetPosition(v); },
                   [v](TComboBox* list) {
                       list->SetItemIndex(v);
                       // A position outside the list shows no item: an empty text, not the
                       // design text, which would pass for a choice the file does not hold.
                       if (list->ItemIndex() < 0 && list->isEditable())
                           list->setEditText(QString());
                   },
                   [v](const std::pair<TComboBox*, TCodeRule>& b) {
                       // With codes {0, 5, 10} a stored 5 selects item 1. A stored 7 matches none,
                       // so the list is left alone, and if it has no item selected the save puts 7
                       // back.
                       const auto& codes = b.second.codes;
                       const auto row = std::find(codes.begin(), codes.end(), v);
                       if (row != codes.end())
                           b.first->SetItemIndex(static_cast<int>(row - codes.begin()));
                   },
                   [](const auto&) {},
               },
               field.binding);
}

// The position a list stands for. A list that takes typing shows its choice as text: text
// the user has typed names the item of that text, or none when no item has it.
int ShownPosition(const TComboBox& list)
{
    // The order of the tests matters: a list that takes no typing has no line edit to ask. The
    // modified flag is set by the user's typing, not by text set from code, so an untouched list
    // answers with its selected item.
    if (!list.isEditable() || !list.lineEdit()->isModified())
        return list.ItemIndex();
    // This match ignores case, so typing "high" finds an item "High"; without a match the result
    // is -1 and the caller falls back on the stored value.
    return list.findText(list.currentText(), Qt::MatchFixedString);
}

// Returns the first row with this offset, or null. The pointer goes stale as soon as the vector
// grows, so it must not be kept across a push_back.
TPrefsField* FindRow(std::span<TPrefsField> fields, std::uint32_t offset)
{
    const auto row =
        std::find_if(fields.begin(), fields.end(), [offset](const TPrefsField& f) { return f.offset == offset; });
    return row == fields.end() ? nullptr : &*row;
}

std::uint16_t BitsToSave(const TPrefsField& field, const TBitsBinding& bits)
{
    // Clears the bits that have boxes, then sets them again from the ticks. With a stored 0x0016
    // and boxes on bits 1 and 2, 0x0010 is kept; ticking only bit 1 gives 0x0012.
    auto word = static_cast<std::uint16_t>(field.stored.value_or(0) & ~bits.Mask());
    for (const auto& [box, bit] : bits.boxes)
        if (box->isChecked())
            word |= static_cast<std::uint16_t>(1u << bit);
    return word;
}

// The value a row puts into the file now, or none when the field is to stay as it is.
std::optional<std::int32_t> ValueToSave(TPrefsFile& file, std::span<TPrefsField> fields, const TPrefsField& field)
{
    using TValue = std::optional<std::int32_t>;
    // There is no catch-all here, so a new binding kind does not compile until someone decides
    // what it saves.
    return std::visit(
        TOverloaded{
            [](const TSwitchBinding& b) -> TValue { return b.box->isChecked() ? b.save.ticked : b.save.cleared; },
            [](TSpinEdit* spin) -> TValue { return spin->Value(); },
            [](TTrackBar* bar) -> TValue { return bar->Position(); },
            [&field](TComboBox* list) -> TValue {
                const int index = ShownPosition(*list);
                // An empty result here means no load has reached the row, and SaveField then
                // leaves the field untouched.
                return index >= 0 ? TValue(index) : field.stored;
            },
            [&field](const std::pair<TComboBox*, TCodeRule>& b) -> TValue {
                const int index = b.first->ItemIndex();
                // The upper bound guards against a list that has more items than the rule has
                // codes.
                if (index >= 0 && index < static_cast<int>(b.second.codes.size()))
                    return b.second.codes[static_cast<std::size_t>(index)];
                return field.stored;
            },
            [](const TConstantRule& b) -> TValue { return b.value; },
            [&](const TFlagRule& b) -> TValue {
                // SaveField updates the source's stored value as it goes, so the source row must
                // come before the flag in the save walk. Saved after it, the source would still
                // offer the value from the last load or save.
                const TPrefsField* source = FindRow(fields, b.sourceOffset);
                // The source field as it now stands in the file: saved or kept by its row,
                // else read back, so the flag always matches the stored value.
                const std::int32_t value = source && source->stored ? *source->stored : file.ReadInt32(b.sourceOffset);
                return value == b.equals ? 1 : 0;
            },
            [&field](const TBitsBinding& b) -> TValue { return BitsToSave(field, b); },
            [](const TAbsentBinding&) -> TValue { return std::nullopt; },
        },
        field.binding);
}

void SaveField(TPrefsFile& file, std::span<TPrefsField> fields, TPrefsField& field)
{
    const std::optional<std::int32_t> value = ValueToSave(file, fields, field);
    if (!value)
        return;
    // A bit word gets a 16-bit write; a 32-bit one would overwrite the two bytes after it.
    if (std::holds_alternative<TBitsBinding>(field.binding))
        file.WriteUInt16(field.offset, static_cast<std::uint32_t>(*value));
    else
        file.WriteInt32(field.offset, *value);
    // Set only once the write has returned, so a write that throws leaves the earlier value
    // remembered.
    field.stored = value;
}

// Reports a mistake in a page's table, not a user error. Rows without a control have a null name,
// which must not reach std::string.
[[noreturn]] void Misfit(const TSetting& row, const char* what)
{
    throw std::logic_error(std::string(row.name ? row.name : "a stored value") + ": " + what);
}

// Takes range and value from the row's design, or for an INI row from its key. A key with range 0
// to 50 and default 10, on a design with steps 10 and 100, gives {0, 50, 10, 100, 10}.
TSpinSetup SpinSetupOf(const TSetting& row, const TSpinDesign& design)
{
    std::optional<TIniRange> range = design.range;
    std::optional<int> value = design.value;
    if (const auto* ini = std::get_if<TIniStore>(&row.store)) {
        // A range given in both places could disagree, so an INI row must leave it to the key, and
        // the key must have one.
        if (range || !ini->key->range)
            Misfit(row, "an INI key's control takes the key's range");
        range = ini->key->range;
        // A value in the design wins over the key's default, but only as the value shown before
        // the first load.
        if (!value)
            value = ini->key->IntDefault();
    }
    if (!range)
        Misfit(row, "a spin edit without a range");
    if (!value)
        Misfit(row, "a spin edit without a value at design");
    return {range->minimum, range->maximum, design.arrowStep, design.pageStep, *value};
}

// Makes the row's control; the label's text names it.
QWidget* MakeControl(QWidget* page, const TSetting& row, const QString& name)
{
    // Each branch also stores the new widget through the row's member pointer, so that pointer
    // must not be null. A row without a control gives null, which Bind accepts only for constants
    // and flags.
    return std::visit(
        TOverloaded{
            [](std::monostate) -> QWidget* { return nullptr; },
            [&](const TBoxControl& control) -> QWidget* {
                return *control.member = MakeCheckBox(page, row.name, row.place, control.glyph, name, row.hint);
            },
            [&](const TSpinControl& control) -> QWidget* {
                return *control.member =
                           MakeSpinEdit(page, row.name, row.place, SpinSetupOf(row, control.design), name, row.hint);
            },
            [&](const TFloatSpinControl& control) -> QWidget* {
                auto* spin = Place<TFloatSpinEdit>(page, row.name, row.place);
                spin->setFont(ArialFont(16));
                spin->SetRange(control.design.minimum, control.design.maximum);
                spin->SetSteps(control.design.step, control.design.largeStep);
                Describe(spin, name, row.hint);
                return *control.member = spin;
            },
            [&](const TEditControl& control) -> QWidget* {
                auto* edit = Place<TEdit>(page, row.name, row.place);
                edit->setFont(ArialFont(16));
                edit->SetCentered(true);
                edit->setText(control.designText);
                Describe(edit, name, row.hint);
                return *control.member = edit;
            },
            [&](const TListControl& control) -> QWidget* {
                TComboBox* list = MakeList(page, row.name, row.place, control.items, control.typing, name, row.hint);
                if (!control.designText.isEmpty())
                    list->SetDesignText(control.designText);
                return *control.member = list;
            },
            [&](const TBarControl& control) -> QWidget* {
                auto* bar = Place<TTrackBar>(page, row.name, row.place);
                Describe(bar, name, row.hint);
                return *control.member = bar;
            },
        },
        row.control);
}

// qobject_cast gives null for a null control as well as for one of the wrong class, so a row that
// lacks its control is caught by the same test.
template <class T> T* Expect(const TSetting& row, QWidget* control, const char* what)
{
    auto* typed = qobject_cast<T*>(control);
    if (!typed)
        Misfit(row, what);
    return typed;
}

// Pairs a storage rule with the control just made, throwing when they do not fit, so load and save
// can use the bound pointers without checking them.
TBinding Bind(const TSetting& row, const TPrefsRule& rule, QWidget* control)
{
    const auto noControl = [&](const char* what) {
        if (control)
            Misfit(row, what);
    };
    return std::visit(
        TOverloaded{
            [&](const TSwitchRule& r) -> TBinding {
                return TSwitchBinding{Expect<TCheckBox>(row, control, "a switch needs a check box"), r.load, r.save};
            },
            [&](const TValueRule&) -> TBinding {
                // Two kinds of control fit a plain value; the track bar is tried first and
                // anything else must be a spin edit.
                if (auto* bar = qobject_cast<TTrackBar*>(control))
                    return bar;
                return Expect<TSpinEdit>(row, control, "a value needs a spin edit or a track bar");
            },
            [&](const TPositionRule&) -> TBinding {
                return Expect<TComboBox>(row, control, "a list position needs a list");
            },
            [&](const TCodeRule& r) -> TBinding {
                return std::pair{Expect<TComboBox>(row, control, "a code needs a list"), r};
            },
            [&](const TConstantRule& r) -> TBinding {
                noControl("a constant has no control");
                return r;
            },
            [&](const TFlagRule& r) -> TBinding {
                noControl("a flag has no control");
                return r;
            },
            [&](const TBitRule& r) -> TBinding {
                // Bit 15 is the highest that fits; a mask for bit 16 would be cut to 0 by the cast
                // to 16 bits and the box would never be saved.
                if (r.bit < 0 || r.bit > 15)
                    Misfit(row, "a bit of a 16-bit word");
                // Holds just this row's box; the constructor joins it to an earlier row of the
                // same word.
                return TBitsBinding{{{Expect<TCheckBox>(row, control, "a bit needs a check box"), r.bit}}};
            },
        },
        rule);
}

TExeField BindExe(const TSetting& row, const TExeStore& store, QWidget* control)
{
    if (auto* spin = qobject_cast<TFloatSpinEdit*>(control))
        return {store.offset, [spin](float v) { spin->SetValue(v); }, [spin] { return spin->Value(); }};
    const auto* numberEdit = std::get_if<TEditControl>(&row.control);
    // Both text functions are required up front, since calling an empty std::function would throw
    // only later, in the middle of a load or save.
    if (!numberEdit || !numberEdit->text.show || !numberEdit->text.read)
        Misfit(row, "a float needs a float spin edit or an edit with its text rule");
    // The cast needs no check: a row whose control is a TEditControl had its widget made as a
    // TEdit by MakeControl.
    auto* edit = static_cast<TEdit*>(control);
    return {store.offset, [edit, show = numberEdit->text.show](float v) { edit->setText(show(v)); },
            [edit, read = numberEdit->text.read] { return static_cast<long double>(read(edit->text())); }};
}

// Opens a file, walks it and closes it only once the walk has finished: a failed walk leaves
// the file to its handle's end, which keeps the preferences file writable (TPrefsFile.h).
template <class TFile, class TWalk> void InFile(const std::string& path, TWalk walk)
{
    // The two classes take their path at different moments, one when constructed and one when
    // opened. With if constexpr only the branch that fits the type is compiled.
    if constexpr (std::is_same_v<TFile, TExePatchFile>) {
        TFile file(path); // the game folder
        file.Open();
        walk(file);
        file.Close();
    } else {
        TFile file;
        file.Open(path);
        walk(file);
        file.Close();
    }
}

// Where a label stands: at its place, or ending there and centred on its control.
void PlaceLabel(TLabel* label, const TSetting& row)
{
    if (row.label.anchor == TLabelAnchor::TopLeft)
        return;
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Needs the label already sized to its text. A place.x of 200 and a width of 60 put the left
    // edge at 140; a label 20 high beside a control at y 138 and 26 high lands at y 141. The
    // label's own place.y is not used.
    label->move(row.label.place.x() - label->width(), row.place.y() + (row.place.height() - label->height()) / 2);
}

} // namespace

// The keys of the INI file, each with its spin edit or none. Load and save walk the file's
// declared keys in their order: a key's value is read into its spin edit (clamped) and written
// from it; a key that no control shows is not read, and every save writes its default.
struct TIniField {
    const TIniKey* key;
    // Null exactly when the key declares no range; the constructor insists on one control for each
    // key that has one.
    TSpinEdit* spin;
};

struct TSettingTable::TRows {
    std::vector<TPrefsField> prefs; // in row order
    TIniFileKeys ini;
    std::vector<TIniField> iniWalk; // every declared key in order
    std::vector<TExeField> exe;     // in row order
};

TIniFileKeys SimIni()
{
    // Only describes how to open the file; the file object is made afresh from the game folder for
    // each load or save.
    return {simini::kKeys, [](const std::string& folder) { return std::make_shared<TSimIniFile>(folder); }};
}

TIniFileKeys PanelIni()
{
    return {panelini::kKeys, [](const std::string& folder) { return std::make_shared<TPanelIniFile>(folder); }};
}

bool TickedBy(TTicked rule, std::int32_t stored)
{
    // The rules part ways on values other than 0 and 1: a stored 2 ticks under IfNonZero and
    // IfNotOne, and clears under the other three.
    switch (rule) {
    case TTicked::IfOne:
        return stored == 1;
    case TTicked::IfNonZero:
        return stored != 0;
    case TTicked::IfZero:
        return stored == 0;
    case TTicked::IfNotOne:
        return stored != 1;
    case TTicked::IfHundred:
        return stored == 100;
    }
    return false;
}

// An empty table still owns its rows, so loading or saving it is valid and opens a file only if
// the page brings its own preferences step.
TSettingTable::TSettingTable() : m_rows(std::make_unique<TRows>()) {}
// A table that has been moved from holds no rows at all and must be assigned again before any
// other call.
TSettingTable::TSettingTable(TSettingTable&&) noexcept = default;
TSettingTable& TSettingTable::operator=(TSettingTable&&) noexcept = default;
// Defined here because destroying the unique_ptr needs the full TRows, which the header only
// declares.
TSettingTable::~TSettingTable() = default;

// Works in two passes: first the widgets and bindings row by row, then a check of the INI rows
// against the file's declared keys, which needs all rows to be known.
TSettingTable::TSettingTable(QWidget* page, std::span<const TSetting> rows, TIniFileKeys ini)
    : m_rows(std::make_unique<TRows>())
{
    std::vector<TIniField> iniRows;
    for (const TSetting& row : rows) {
        TLabel* label = nullptr;
        if (row.label.name) {
            label = MakeLabel(page, row.label.name, row.label.text, row.label.place, row.label.fontPixels);
            PlaceLabel(label, row);
            if (row.label.colour.isValid())
                SetTextColor(label, row.label.colour);
            if (row.label.opaque)
                label->SetOpaque(true);
            if (row.label.member)
                *row.label.member = label;
        }
        QWidget* control = MakeControl(
            page, row, row.label.accessibleName.isEmpty() ? OneLine(row.label.text) : row.label.accessibleName);
        // Done before binding and without skipping it, so a concealed control still carries its
        // value from load to save.
        if (row.concealed) {
            for (QWidget* shown : {static_cast<QWidget*>(label), control}) {
                if (shown) {
                    shown->setVisible(false);
                    shown->setEnabled(false);
                }
            }
        }
        std::vector<QWidget*> shown;
        for (QWidget* widget : {control, static_cast<QWidget*>(label)})
            if (widget)
                shown.push_back(widget);
        std::visit(TOverloaded{
                       [](const TPageOwnStore&) {},
                       [&](const TPrefsStore& store) {
                           TBinding binding = Bind(row, store.rule, control);
                           if (auto* bits = std::get_if<TBitsBinding>(&binding)) {
                               // Bit rows of one word are merged into its first row. Two separate
                               // entries would each keep their own copy of the word, and the
                               // second write would undo the first one's changes.
                               TPrefsField* word = FindRow(m_rows->prefs, store.offset);
                               if (word && std::holds_alternative<TBitsBinding>(word->binding)) {
                                   std::get<TBitsBinding>(word->binding).boxes.push_back(bits->boxes.front());
                                   word->shown.insert(word->shown.end(), shown.begin(), shown.end());
                                   // Leaves only this lambda, so the row adds no entry of its own
                                   // and the loop goes on.
                                   return;
                               }
                           }
                           m_rows->prefs.push_back({store.offset, std::move(binding), store.saveRank, shown, {}});
                       },
                       [&](const TIniStore& store) {
                           iniRows.push_back({store.key, Expect<TSpinEdit>(row, control, "a key needs a spin edit")});
                       },
                       [&](const TExeStore& store) { m_rows->exe.push_back(BindExe(row, store, control)); },
                   },
                   row.store);
    }

    // Keys are compared by address, so a row must name the very object listed in the file's keys,
    // not a copy with equal contents. A table made without an INI file refuses every INI row here.
    for (const TIniField& row : iniRows)
        if (std::find(ini.keys.begin(), ini.keys.end(), row.key) == ini.keys.end())
            throw std::logic_error(std::string("no declared key with a control: ") + row.key->name);
    for (const TIniKey* key : ini.keys) {
        TIniField field{key, nullptr};
        if (key->range) {
            const auto bound = [key](const TIniField& row) { return row.key == key; };
            // Catches both a forgotten control and two controls on one key, where the later write
            // would win unnoticed.
            if (std::count_if(iniRows.begin(), iniRows.end(), bound) != 1)
                throw std::logic_error(std::string("not one control for key ") + key->name);
            field.spin = std::find_if(iniRows.begin(), iniRows.end(), bound)->spin;
        }
        m_rows->iniWalk.push_back(field);
    }
    // Comes last, since the checks above still read ini.keys.
    m_rows->ini = std::move(ini);
}

void TSettingTable::Withdraw(std::uint32_t offset)
{
    TPrefsField* field = FindRow(m_rows->prefs, offset);
    if (!field)
        throw std::logic_error("no row stores offset " + std::to_string(offset));
    // The row stays in the list and keeps its widgets, so the next load can find and hide them.
    // For a bit word this withdraws all its boxes together, and Bits then throws for that offset.
    field->binding = TAbsentBinding{};
}

void TSettingTable::LoadPrefs(TPrefsFile& file)
{
    for (TPrefsField& field : m_rows->prefs)
        LoadField(file, field);
}

void TSettingTable::SavePrefs(TPrefsFile& file)
{
    // Sorts pointers and leaves the rows themselves in place, so loading keeps row order.
    std::vector<TPrefsField*> walk;
    for (TPrefsField& field : m_rows->prefs)
        walk.push_back(&field);
    // The sort must be stable to keep row order within a rank: rows A, B, C with ranks 0, -1, 0
    // are saved as B, A, C.
    std::stable_sort(walk.begin(), walk.end(),
                     [](const TPrefsField* a, const TPrefsField* b) { return a->saveRank < b->saveRank; });
    for (TPrefsField* field : walk)
        SaveField(file, m_rows->prefs, *field);
}

void TSettingTable::LoadIni(const TIniFile& ini) const
{
    const TIniSection section = ini.ReadSection(); // one read of the file for every key
    for (const TIniField& field : m_rows->iniWalk)
        if (field.spin)
            field.spin->SetValue(section.ReadInt(field.key->name, field.key->IntDefault()));
}

void TSettingTable::SaveIni(TIniFile& ini) const
{
    for (const TIniField& field : m_rows->iniWalk) {
        if (field.spin)
            ini.WriteInt(field.key->name, field.spin->Value());
        else
            WriteDefault(ini, *field.key);
    }
}

// Reads the boxes as they stand now, without saving, and throws unless the offset belongs to bit
// rows that are not withdrawn.
std::uint16_t TSettingTable::Bits(std::uint32_t offset) const
{
    const TPrefsField* field = FindRow(m_rows->prefs, offset);
    const auto* bits = field ? std::get_if<TBitsBinding>(&field->binding) : nullptr;
    if (!bits)
        throw std::logic_error("no bits are stored at offset " + std::to_string(offset));
    return BitsToSave(*field, *bits);
}

void TSettingTable::Load(const TInstallContext& install, const TOwnSteps& own)
{
    // The page's own step is reason enough to open the file, even when no row stores anything in
    // it.
    if (!m_rows->prefs.empty() || own.prefs) {
        InFile<TPrefsFile>(install.PrefsPath, [&](TPrefsFile& prefs) {
            LoadPrefs(prefs);
            if (own.prefs)
                own.prefs(prefs);
        });
    }
    // Besides saving work, this test keeps a table without an INI file from calling its empty open
    // function.
    if (!m_rows->iniWalk.empty())
        LoadIni(*m_rows->ini.open(install.GameFolder));
    if (!m_rows->exe.empty()) {
        InFile<TExePatchFile>(install.GameFolder, [&](TExePatchFile& exe) {
            for (const TExeField& field : m_rows->exe)
                field.show(exe.ReadFloat32(field.offset));
        });
    }
}

bool TSettingTable::Save(const TInstallContext& install, const TOwnSteps& own)
{
    // Every control is read before the first write: a text that is no number never leaves
    // a file half-written.
    std::vector<long double> exeValues;
    // Reading an edit may throw on bad text. These values are gathered in the order of the exe
    // rows, and the write loop below pairs them by index.
    for (const TExeField& field : m_rows->exe)
        exeValues.push_back(field.value());
    // Asked after the reading, so bad text fails before the page puts any question to the user.
    if (own.mayWrite && !own.mayWrite())
        return false;
    if (!m_rows->prefs.empty() || own.prefs) {
        InFile<TPrefsFile>(install.PrefsPath, [&](TPrefsFile& prefs) {
            SavePrefs(prefs);
            if (own.prefs)
                own.prefs(prefs);
        });
    }
    // Runs even when no preferences file was opened, and is skipped if writing that file threw.
    if (own.afterPrefs)
        own.afterPrefs();
    if (!m_rows->iniWalk.empty()) {
        // The keys without a control go back to their defaults.
        const std::shared_ptr<TIniFile> ini = m_rows->ini.open(install.GameFolder);
        SaveIni(*ini);
    }
    // The executable is written last, so an error in either earlier file leaves it untouched.
    if (!m_rows->exe.empty()) {
        InFile<TExePatchFile>(install.GameFolder, [&](TExePatchFile& exe) {
            for (std::size_t i = 0; i < m_rows->exe.size(); ++i)
                exe.WriteFloat32(m_rows->exe[i].offset, exeValues[i]);
        });
    }
    return true;
}

} // namespace roder
