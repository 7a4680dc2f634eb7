/*
 * Moves the settings pages' values between their controls and the files behind them. For the
 * preferences, LoadFields turns a row's 32-bit value into a control state, and SaveFields turns
 * the state back into a value through ValueToSave, which picks the rule by the row's binding. Each
 * value read or written is also kept in the row's stored member, which lists without a selection
 * write back and flag rows consult. TIniFields does the like for an INI file, with its table
 * checked once, at construction.
 */
#include "widgets/forms/FieldTable.h"

#include <algorithm>
#include <stdexcept>

#include <QLineEdit>
#include <QWidget>

#include "gamefiles/TIniFile.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"

namespace roder {

namespace {

// Joins several lambdas into one callable, so that std::visit picks the lambda by the binding's
// type. No lambda here is generic, so a new type in TBinding does not compile until both visits
// handle it.
template <class... Ts> struct TOverloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

// The load skips these rows, so their stored member stays empty until their first save.
bool IsSaveOnly(const TPrefsField& field)
{
    return std::holds_alternative<TConstantBinding>(field.binding) ||
           std::holds_alternative<TFlagBinding>(field.binding);
}

void LoadField(TPrefsFile& file, TPrefsField& field)
{
    // Tested before the read, so the file is not touched at this offset.
    if (const auto* absent = std::get_if<TAbsentBinding>(&field.binding)) {
        for (QWidget* shown : absent->shown)
            shown->hide();
        return;
    }
    if (IsSaveOnly(field))
        return;
    const std::int32_t v = file.ReadInt32(field.offset);
    // Kept raw, before a control clamps or refuses it: a 9 for a list of five items selects
    // nothing, and the save then writes the 9 back.
    field.stored = v;
    std::visit(TOverloaded{
                   [v](const TSwitchBinding& b) { b.box->setChecked(TickedBy(b.load, v)); },
                   [v](const TSpinBinding& b) { SetSpinValue(b.spin, v); },
                   [v](const TTrackBinding& b) { b.bar->SetPosition(v); },
                   [v](const TListBinding& b) {
                       b.list->SetItemIndex(v);
                       // A position outside the list shows no item: an empty text, not the
                       // design text, which would pass for a choice the file does not hold.
                       if (b.list->ItemIndex() < 0 && b.list->isEditable())
                           b.list->setEditText(QString());
                   },
                   [v](const TCodeListBinding& b) {
                       // A code's index in the vector is the item's position: with codes {0, 256},
                       // a stored 256 selects item 1. The codes must therefore run parallel to the
                       // list's items.
                       const auto row = std::find(b.codes.begin(), b.codes.end(), v);
                       if (row != b.codes.end())
                           b.list->SetItemIndex(static_cast<int>(row - b.codes.begin()));
                   },
                   [](const TConstantBinding&) {},
                   [](const TFlagBinding&) {},
                   [](const TAbsentBinding&) {},
               },
               field.binding);
}

// The position a list stands for. A list that takes typing shows its choice as text: text
// the user has typed names the item of that text, or none when no item has it.
int ShownPosition(const TComboBox& list)
{
    // Typing sets isModified and setting the text by code clears it, so the search below runs only
    // for text the user typed.
    if (!list.isEditable() || !list.lineEdit()->isModified())
        return list.ItemIndex();
    // MatchFixedString ignores case and wants the whole text; no match gives -1.
    return list.findText(list.currentText(), Qt::MatchFixedString);
}

// Gives the first row with this offset, or null when the table has none.
TPrefsField* FindRow(std::span<TPrefsField> fields, std::uint32_t offset)
{
    const auto row =
        std::find_if(fields.begin(), fields.end(), [offset](const TPrefsField& f) { return f.offset == offset; });
    return row == fields.end() ? nullptr : &*row;
}

// The value a row puts into the file now, or none when the field is to stay as it is.
std::optional<std::int32_t> ValueToSave(TPrefsFile& file, std::span<TPrefsField> fields, const TPrefsField& field)
{
    // Reads the controls as they stand now. An empty result makes SaveField skip the write.
    return std::visit(TOverloaded{
                          [](const TSwitchBinding& b) -> std::optional<std::int32_t> {
                              return b.box->isChecked() ? b.save.ticked : b.save.cleared;
                          },
                          [](const TSpinBinding& b) -> std::optional<std::int32_t> { return SpinValue(b.spin); },
                          [](const TTrackBinding& b) -> std::optional<std::int32_t> { return b.bar->Position(); },
                          [&field](const TListBinding& b) -> std::optional<std::int32_t> {
                              // A -1 never reaches the file: the row's stored value goes back
                              // instead, and when that is empty too, nothing is written.
                              const int index = ShownPosition(*b.list);
                              return index >= 0 ? std::optional<std::int32_t>(index) : field.stored;
                          },
                          [&field](const TCodeListBinding& b) -> std::optional<std::int32_t> {
                              const int index = b.list->ItemIndex();
                              // Checks both ends, as the list may show no item or hold more items
                              // than there are codes.
                              if (index >= 0 && index < static_cast<int>(b.codes.size()))
                                  return b.codes[static_cast<std::size_t>(index)];
                              return field.stored;
                          },
                          [](const TConstantBinding& b) -> std::optional<std::int32_t> { return b.value; },
                          [](const TAbsentBinding&) -> std::optional<std::int32_t> { return std::nullopt; },
                          [&](const TFlagBinding& b) -> std::optional<std::int32_t> {
                              // The save walk must reach the source row before this one, or the
                              // flag is judged by the source's previous value. With
                              // FlagIfEquals(172, 256), a row 172 just saved as 256 gives 1 and
                              // any other value gives 0.
                              const TPrefsField* source = FindRow(fields, b.sourceOffset);
                              // The source field as it now stands in the file: saved or kept by its row,
                              // else read back, so the flag always matches the stored value.
                              const std::int32_t value =
                                  source && source->stored ? *source->stored : file.ReadInt32(b.sourceOffset);
                              return value == b.equals ? b.whenEqual : b.otherwise;
                          },
                      },
                      field.binding);
}

void SaveField(TPrefsFile& file, std::span<TPrefsField> fields, TPrefsField& field)
{
    const std::optional<std::int32_t> value = ValueToSave(file, fields, field);
    if (!value)
        return;
    // The row's stored value changes only after the write has returned, so a write that throws
    // leaves the previous one.
    file.WriteInt32(field.offset, *value);
    field.stored = value;
}

} // namespace

// The rules part on values other than 0 and 1: a stored 5 ticks under IfNonZero and IfNotOne, but
// not under IfOne.
bool TickedBy(TTicked rule, std::int32_t stored)
{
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
    // Reached only by a rule that is none of the enumerators.
    return false;
}

void LoadFields(TPrefsFile& file, std::span<TPrefsField> fields)
{
    for (TPrefsField& field : fields)
        LoadField(file, field);
}

void SaveFields(TPrefsFile& file, std::span<TPrefsField> fields)
{
    // Pointers are sorted, not the rows: the table keeps its load order, and SaveField updates the
    // page's own rows, where FindRow looks.
    std::vector<TPrefsField*> walk;
    for (TPrefsField& field : fields)
        walk.push_back(&field);
    // Must be stable, since order within a rank counts: a flag has to stay behind its source. Rows
    // ranked 0, 0, -1 are saved third, first, second.
    std::stable_sort(walk.begin(), walk.end(),
                     [](const TPrefsField* a, const TPrefsField* b) { return a->saveRank < b->saveRank; });
    for (TPrefsField* field : walk)
        SaveField(file, fields, *field);
}

// Needs no focus loss first: Value reads the text as it is now, clamped.
std::int32_t SpinValue(const TSpinEdit* spin)
{
    return spin->Value();
}

// A value out of range is altered here: 250 in a 0..100 field shows 100, and an untouched field
// then saves 100.
void SetSpinValue(TSpinEdit* spin, std::int32_t value)
{
    spin->SetValue(value);
}

TIniFields::TIniFields(std::span<const TIniKey* const> keys, std::span<const TIniField> rows)
{
    // Keys are matched by address, so a row must point to the very TIniKey object listed in keys,
    // not to an equal copy. This pass finds stray rows, which the pass over the keys would not
    // notice.
    for (const TIniField& row : rows)
        if (std::find(keys.begin(), keys.end(), row.key) == keys.end() || !row.key->range)
            throw std::logic_error(std::string("no declared key with a control: ") + row.key->name);
    for (const TIniKey* key : keys) {
        TIniField field{key, nullptr};
        if (key->range) {
            const auto bound = [key](const TIniField& row) { return row.key == key; };
            // Catches a missing row as well as a doubled one.
            if (std::count_if(rows.begin(), rows.end(), bound) != 1)
                throw std::logic_error(std::string("not one control for key ") + key->name);
            field.spin = std::find_if(rows.begin(), rows.end(), bound)->spin;
            // With equal ranges, a value valid for the key passes through the spin edit unclamped.
            if (field.spin->MinValue() != key->range->minimum || field.spin->MaxValue() != key->range->maximum)
                throw std::logic_error(std::string("control range differs from key ") + key->name);
        }
        m_walk.push_back(field);
    }
}

void TIniFields::Load(const TIniFile& ini) const
{
    const TIniSection section = ini.ReadSection(); // one read of the file for every key
    for (const TIniField& field : m_walk)
        if (field.spin)
            SetSpinValue(field.spin, section.ReadInt(field.key->name, field.key->IntDefault()));
}

void TIniFields::Save(TIniFile& ini) const
{
    for (const TIniField& field : m_walk) {
        // The constructor gives a spin edit to exactly the keys that have a range, so null here
        // means a key without a control, not a forgotten row.
        if (field.spin)
            ini.WriteInt(field.key->name, SpinValue(field.spin));
        else
            WriteDefault(ini, *field.key);
    }
}

} // namespace roder
