/*
 * Turns a page's rows into widgets and into the bindings that carry their values. For each row the
 * constructor makes the label, then the control, then files the row by its store: a preferences
 * field is bound at once, an INI key is collected for one TIniFields built after the loop, and a
 * page's own setting is left to the page. A control that does not suit its rule throws while the
 * table is being built, before any load or save. Withdraw relies on the fields and their widget
 * lists sharing one index.
 */
#include "widgets/forms/TSettingTable.h"

#include <stdexcept>
#include <string>

#include "widgets/controls/Describe.h"
#include "widgets/controls/Place.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/forms/PageControls.h"

namespace roder {

namespace {

// Joins several lambdas into one visitor, so std::visit picks the branch by the type the variant
// holds; an alternative that no branch accepts fails to compile.
template <class... Ts> struct TOverloaded : Ts... {
    using Ts::operator()...;
};
template <class... Ts> TOverloaded(Ts...) -> TOverloaded<Ts...>;

// Rows made without a control have no name, so the message falls back to a general phrase.
[[noreturn]] void Misfit(const TSetting& row, const char* what)
{
    throw std::logic_error(std::string(row.name ? row.name : "a stored value") + ": " + what);
}

TSpinSetup SpinSetupOf(const TSetting& row, const TSpinSpec& control)
{
    std::optional<TIniRange> range = control.range;
    // A range may have only one source. An INI row that brings its own range, or whose key has
    // none, is refused; otherwise the key's limits are used for the control too.
    if (const auto* ini = std::get_if<TIniStore>(&row.store)) {
        if (range || !ini->key->range)
            Misfit(row, "an INI key's control takes the key's range");
        range = ini->key->range;
    }
    if (!range)
        Misfit(row, "a spin edit without a range");
    return {range->minimum, range->maximum, control.arrowStep, control.pageStep, control.value};
}

// Makes the row's control; the label's text names it.
QWidget* MakeControl(QWidget* page, const TSetting& row, const QString& name)
{
    // Each branch also writes the new widget through the row's member pointer, so that pointer
    // must be valid; a row without a control yields null.
    return std::visit(TOverloaded{
                          [](std::monostate) -> QWidget* { return nullptr; },
                          [&](const TBoxSpec& control) -> QWidget* {
                              return *control.member = MakeCheckBox(page, row.name, row.place, 20, name, row.hint);
                          },
                          [&](const TSpinSpec& control) -> QWidget* {
                              return *control.member = MakeSpinEdit(page, row.name, row.place,
                                                                    SpinSetupOf(row, control), name, row.hint);
                          },
                          [&](const TListSpec& control) -> QWidget* {
                              TComboBox* list =
                                  MakeList(page, row.name, row.place, control.items, control.typing, name, row.hint);
                              if (!control.designText.isEmpty())
                                  list->SetDesignText(control.designText);
                              return *control.member = list;
                          },
                          [&](const TBarSpec& control) -> QWidget* {
                              auto* bar = Place<TTrackBar>(page, row.name, row.place);
                              Describe(bar, name, row.hint);
                              return *control.member = bar;
                          },
                      },
                      row.control);
}

// qobject_cast gives null for a null control as well, so a rule that needs a control also throws
// when the row made none.
template <class T> T* Expect(const TSetting& row, QWidget* control, const char* what)
{
    auto* typed = qobject_cast<T*>(control);
    if (!typed)
        Misfit(row, what);
    return typed;
}

TBinding Bind(const TSetting& row, const TPrefsRule& rule, QWidget* control)
{
    return std::visit(
        TOverloaded{
            [&](const TSwitchRule& r) -> TBinding {
                return Switch(Expect<TCheckBox>(row, control, "a switch needs a check box"), r.load, r.save);
            },
            [&](const TValueRule&) -> TBinding {
                // Both control types fit a plain value: the track bar is tried first, and anything
                // that is not a spin edit either is a misfit.
                if (auto* bar = qobject_cast<TTrackBar*>(control))
                    return Integer(bar);
                return Integer(Expect<TSpinEdit>(row, control, "a value needs a spin edit or a track bar"));
            },
            [&](const TPositionRule&) -> TBinding {
                return ListPosition(Expect<TComboBox>(row, control, "a list position needs a list"));
            },
            [&](const TCodeRule& r) -> TBinding {
                return CodeList(Expect<TComboBox>(row, control, "a code needs a list"), r.codes);
            },
            [&](const TConstantBinding& b) -> TBinding {
                // Constants and flags take their value from the rule itself, so a control beside
                // them would have no part in the binding.
                if (control)
                    Misfit(row, "a constant has no control");
                return b;
            },
            [&](const TFlagBinding& b) -> TBinding {
                if (control)
                    Misfit(row, "a flag has no control");
                return b;
            },
        },
        rule);
}

} // namespace

TSettingTable::TSettingTable(QWidget* page, std::span<const TSetting> rows, std::span<const TIniKey* const> iniKeys)
{
    std::vector<TIniField> iniFields;
    for (const TSetting& row : rows) {
        // The text is read even when the row has no label name: no label widget is made then, but
        // the text still becomes the control's accessible name.
        const QString text = row.label.text ? QString::fromLatin1(row.label.text) : QString();
        TLabel* label = nullptr;
        if (row.label.name) {
            label = MakeLabel(page, row.label.name, text, row.label.place);
            if (row.label.colour.isValid())
                SetTextColor(label, row.label.colour);
            if (row.label.member)
                *row.label.member = label;
        }
        QWidget* control = MakeControl(page, row, OneLine(text));
        if (row.concealed) {
            for (QWidget* shown : {static_cast<QWidget*>(label), control}) {
                if (shown) {
                    // An explicit hide outlasts the page being shown, since Qt does not show such
                    // children with their parent. The row still goes on to its store below.
                    shown->setVisible(false);
                    shown->setEnabled(false);
                }
            }
        }
        std::visit(TOverloaded{
                       [](const TPageOwnStore&) {},
                       [&](const TPrefsStore& store) {
                           m_fields.emplace_back(store.offset, Bind(row, store.rule, control), store.saveRank);
                           TAbsentBinding showing;
                           for (QWidget* shown : {control, static_cast<QWidget*>(label)})
                               if (shown)
                                   showing.shown.push_back(shown);
                           // Pushed for every preferences field, even with an empty list for a row
                           // without widgets, so that m_showing[i] always belongs to m_fields[i].
                           m_showing.push_back(std::move(showing));
                       },
                       [&](const TIniStore& store) {
                           iniFields.push_back({store.key, Expect<TSpinEdit>(row, control, "a key needs a spin edit")});
                       },
                   },
                   row.store);
    }
    // Declared keys alone are enough to build this, even if no row shows one of them.
    if (!iniFields.empty() || !iniKeys.empty())
        m_ini = TIniFields(iniKeys, iniFields);
}

// Swaps the field's binding for the list of its widgets, leaving offset and save rank as they
// were. Call it before the load that should hide them. The search ends at the first row with that
// offset.
void TSettingTable::Withdraw(std::uint32_t offset)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i) {
        if (m_fields[i].offset == offset) {
            m_fields[i].binding = m_showing[i];
            return;
        }
    }
    throw std::logic_error("no row stores offset " + std::to_string(offset));
}

} // namespace roder
