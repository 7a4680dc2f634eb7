// Every page and window worked three ways: through Qt's accessibility interfaces only (as a
// screen reader does), and with the mouse and the keyboard. The same changes must save the
// same bytes. Also: Tab walks each window in reading order, Enter presses the focused
// button, spin edits are spin boxes, lists are labelled by their labels, the volume bars'
// ticks stand out from the page, and a hint comes back whenever the pointer rests anew.
#include <QAccessible>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinField.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/layout/THintController.h"
#include "widgets/layout/THintWindow.h"

namespace roder::test {
namespace {

// ---- Opening a page or window by its object name, active, so that keys and focus work.

std::unique_ptr<QWidget> MakeWindow(const std::string& name, const TPageContext& context)
{
    // The names are the ones the rows below use in their `window` fields. An unlisted name throws,
    // because a null window would be dereferenced by OpenActive straight away.
    if (name == "Form4")
        return std::make_unique<TForm4>(context);
    if (name == "fgameplay")
        return std::make_unique<Tfgameplay>(context);
    if (name == "fMusic")
        return std::make_unique<TfMusic>(context);
    if (name == "fFlyNow")
        return std::make_unique<TfFlyNow>(context);
    if (name == "Form8")
        return std::make_unique<TForm8>(context);
    if (name == "Form5")
        return std::make_unique<TForm5>(context);
    if (name == "Form6")
        return std::make_unique<TForm6>(context);
    throw std::logic_error("no window " + name);
}

// Windows derived from TTopLevelWindow are opened through their own Open(); the others are
// parentless pages and are simply shown. Activation is awaited because focus changes and key
// presses depend on it. The check is an EXPECT since gtest's ASSERT macros need a function
// returning void. Callers declare their PageFixture before the returned window, so the window is
// destroyed first, while the context it was given still exists.
std::unique_ptr<QWidget> OpenActive(const std::string& name, const TPageContext& context)
{
    std::unique_ptr<QWidget> window = MakeWindow(name, context);
    if (auto* separate = dynamic_cast<TTopLevelWindow*>(window.get()))
        separate->Open();
    else
        window->show();
    window->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
    return window;
}

// Qt keeps ownership of the returned interface, so callers must not delete it. The exception
// carries the control's object name, which a crash on a null pointer would not.
QAccessibleInterface* Bus(QWidget* control)
{
    QAccessibleInterface* bus = QAccessible::queryAccessibleInterface(control);
    if (!bus)
        throw std::runtime_error("no accessible interface for " + control->objectName().toStdString());
    return bus;
}

// ---- One change, made through the bus or with mouse and keyboard.

enum class TKind {
    Toggle,  // a check box
    SetTo,   // a spin edit or a track bar to `value`
    StepUp,  // a spin edit by its arrow step
    Choose,  // a list's item at position `value`
    TypeText // an edit's whole text replaced by `text`
};

// `value` is read by SetTo and Choose, `text` by TypeText. As the members are filled by position,
// a TypeText step has to spell out a 0 before its text, as in {"LMDSpinEdit5", TKind::TypeText, 0,
// "45"}.
struct TStep {
    const char* control;
    TKind kind;
    double value = 0;
    const char* text = "";
};

// The bus counterpart of ByHand: it must handle the same kinds with the same outcome and send no
// mouse or key events itself. A failed ASSERT leaves this function but not the test, so Work still
// goes on to the remaining steps and the save.
void ByBus(QWidget& window, const TStep& step)
{
    QWidget* control = Control<QWidget>(window, step.control);
    QAccessibleInterface* bus = Bus(control);
    switch (step.kind) {
    case TKind::Toggle:
        ASSERT_TRUE(bus->actionInterface());
        bus->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        break;
    case TKind::SetTo:
        ASSERT_TRUE(bus->valueInterface());
        // The value goes in unchecked, so limits are left to the control and the page: 300 sent to
        // "LMDSpinEdit7" is expected in the prefs file as 250.
        bus->valueInterface()->setCurrentValue(step.value);
        break;
    case TKind::StepUp:
        ASSERT_TRUE(bus->actionInterface());
        bus->actionInterface()->doAction(QAccessibleActionInterface::increaseAction());
        break;
    case TKind::Choose: {
        // The list's items, as a screen reader selects one.
        ASSERT_EQ(bus->childCount(), 1);
        // The list box's one child holds the items, so the position is looked up one level further
        // down. `value` is a double because spin edits share it, hence the cast. A position
        // without an item is caught by the null check that follows.
        QAccessibleInterface* item = bus->child(0)->child(static_cast<int>(step.value));
        ASSERT_TRUE(item && item->actionInterface());
        item->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        break;
    }
    case TKind::TypeText:
        ASSERT_TRUE(bus->editableTextInterface() && bus->textInterface());
        // The range from 0 to the character count covers the whole old text, so nothing of it is
        // left before or after the new one.
        bus->editableTextInterface()->replaceText(0, bus->textInterface()->characterCount(),
                                                  QString::fromLatin1(step.text));
        break;
    }
}

// Ctrl+A selects the old text, so the first accepted character replaces it. A refused character
// replaces nothing: after "45", typing "x" leaves 45, which is what the
// "groundgunnerconvergence=45" row expects.
void ReplaceTyped(QWidget* control, const QString& text)
{
    control->setFocus();
    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(control, text);
}

void ByHand(QWidget& window, const TStep& step)
{
    QWidget* control = Control<QWidget>(window, step.control);
    switch (step.kind) {
    case TKind::Toggle:
        QTest::mouseClick(control, Qt::LeftButton, {}, control->rect().center());
        break;
    case TKind::SetTo:
        // A track bar takes no typing. Home brings it to its lowest position and each Right moves
        // it on, so a value of 40 takes 40 presses. The count is right only while the bar starts
        // at 0 and moves by 1 per key.
        if (auto* bar = qobject_cast<TTrackBar*>(control)) {
            bar->setFocus();
            QTest::keyClick(bar, Qt::Key_Home);
            for (int i = 0; i < step.value; ++i)
                QTest::keyClick(bar, Qt::Key_Right);
        } else {
            // QString::number prints a whole double without decimals, so 57 is typed as "57". The
            // Tab afterwards takes the focus away, which gives the field its chance to settle an
            // out-of-range entry before the save.
            ReplaceTyped(control, QString::number(step.value));
            QTest::keyClick(control, Qt::Key_Tab); // leaving the field
        }
        break;
    case TKind::StepUp:
        control->setFocus();
        QTest::keyClick(control, Qt::Key_Up);
        break;
    case TKind::Choose: {
        auto* list = qobject_cast<TComboBox*>(control);
        ASSERT_TRUE(list);
        list->setFocus();
        // Walks from wherever the list stands to the wanted position, so the row need not know the
        // starting entry. At most one of the two loops runs. The entries in between are selected
        // on the way, which matters for a list that answers a choice with a message: there the row
        // should pick a neighbouring entry. The walk ends only if each press moves ItemIndex().
        while (list->ItemIndex() < step.value)
            QTest::keyClick(list, Qt::Key_Down);
        while (list->ItemIndex() > step.value)
            QTest::keyClick(list, Qt::Key_Up);
        break;
    }
    case TKind::TypeText:
        // No Tab follows here, unlike SetTo. The text stays in the focused field until the next
        // step or the save click, so these rows also cover a save made without leaving the field
        // first.
        ReplaceTyped(control, QString::fromLatin1(step.text));
        break;
    }
}

// The spy has to exist before the press or it could miss the signal. The press may take effect
// only after doAction returns, so up to two seconds of event loop are allowed. The count is looked
// at first because wait() waits for a further signal and would time out if the click had already
// come.
void SaveByBus(QWidget& window, const char* button)
{
    auto* save = Control<TButton>(window, button);
    QSignalSpy pressed(save, &QAbstractButton::clicked);
    Bus(save)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(pressed.count() == 1 || pressed.wait(2000)) << "the bus's press never reached " << button;
}

// Without a position QTest clicks the centre of the button. The press and release are delivered
// before the call returns, so no waiting is needed as it is in SaveByBus.
void SaveByHand(QWidget& window, const char* button)
{
    QTest::mouseClick(Control<TButton>(window, button), Qt::LeftButton);
}

// ---- What a row expects in the files.

enum class TWidth { Int32, UInt16, Float };
// The value is a double whatever the width, since a double holds each 32-bit integer, 16-bit
// integer and float exactly. That is why FieldValue's results can be compared with plain equality.
struct TField {
    std::uint32_t offset;
    double value;
    TWidth width = TWidth::Int32;
};
// The line is searched for as a piece of text anywhere in the file, so it is written without a
// line ending or section.
struct TIniLine {
    const char* file;
    const char* line;
};

// One window, worked by all steps in order and saved once at the end. An empty list of fields
// checks nothing, and `exe` and `ini` may be left off the end of a row. The fields in `before`
// must be whole numbers: Work stores UInt16 as two bytes and anything else as a four-byte integer.
struct TChangeRow {
    const char* window;
    std::vector<TStep> steps;
    std::vector<TField> before;   // put into the prefs file first
    std::vector<TField> prefs;    // expected in the prefs file after the save
    std::vector<TField> exe = {}; // expected in baron.exe
    std::optional<TIniLine> ini = {};
};

// gtest finds this by argument-dependent lookup and uses it to describe a failing row. It reads
// the first step, so a row needs at least one.
void PrintTo(const TChangeRow& row, std::ostream* os)
{
    *os << row.window << " " << row.steps.front().control;
}

// The width decides how many bytes are read at the offset and how they are interpreted. The final
// return is there for the compiler; the three enumerators all return inside the switch.
double FieldValue(const std::string& bytes, const TField& field)
{
    switch (field.width) {
    case TWidth::Int32:
        return Int32At(bytes, field.offset);
    case TWidth::UInt16:
        return UInt16At(bytes, field.offset);
    case TWidth::Float:
        return FloatAt(bytes, field.offset);
    }
    return 0;
}

// Files that do not exist are left out instead of being stored as empty. A file that only one way
// of working creates therefore shows up as a difference in the number of entries.
std::map<std::string, std::string> GameFiles(const PageFixture& fixture)
{
    std::map<std::string, std::string> files;
    for (const std::string& name : {fixture.PrefsName(), std::string("rb2sim.ini"), std::string("roder.ini"),
                                    std::string("data/objdat.dat"), std::string("baron.exe")})
        if (fixture.folder.Exists(name))
            files[name] = fixture.folder.Read(name);
    return files;
}

// What one run leaves behind: the bytes of the files by name, and the texts of the message boxes
// shown.
struct TResult {
    std::map<std::string, std::string> files;
    QStringList messages;
};

// Each call builds its own fixture, so the bus run and the hand run start from equal files and
// neither sees the other's save. The prefs fields are put in place before the window opens.
// Messages are collected by kind, errors first, then warnings, then informations, so the order
// between different kinds is not compared.
TResult Work(const TChangeRow& row, bool bus)
{
    PageFixture fixture;
    for (const TField& field : row.before) {
        // The bytes are fetched again on each turn and written back whole. A row with several
        // fields, such as offsets 220 and 84, relies on this to keep the earlier ones.
        std::string bytes = fixture.PrefsBytes();
        if (field.width == TWidth::UInt16) {
            // Low byte first: 0x1804 puts 0x04 at the offset and 0x18 one byte further. Only these
            // two bytes change, so the neighbouring fields stay as they were.
            bytes[field.offset] = static_cast<char>(static_cast<int>(field.value) & 0xFF);
            bytes[field.offset + 1] = static_cast<char>(static_cast<int>(field.value) >> 8);
        } else {
            PutInt32(bytes, field.offset, static_cast<std::int32_t>(field.value));
        }
        fixture.WriteFile(fixture.PrefsName(), bytes);
    }
    std::unique_ptr<QWidget> window = OpenActive(row.window, fixture.context);
    for (const TStep& step : row.steps)
        bus ? ByBus(*window, step) : ByHand(*window, step);
    // The windows named in the change table all have their save button under this same object
    // name; a window with another one would need its own column in the row.
    bus ? SaveByBus(*window, "LMDButton1") : SaveByHand(*window, "LMDButton1");
    return {GameFiles(fixture), fixture.boxes->errors + fixture.boxes->warnings + fixture.boxes->informations};
}

class AccessibleChangeTest : public ::testing::TestWithParam<TChangeRow> {};

// The two runs are compared with each other first, then the table is checked against the bus run
// alone, since equal files make a second check needless. Equal numbers of files, with each of the
// hand run's names found in the bus run, mean that both hold the same set. The bytes are compared
// inside EXPECT_TRUE, so a failure prints the file name and not the binary content.
TEST_P(AccessibleChangeTest, TheBusSavesWhatMouseAndKeyboardSave)
{
    const TChangeRow& row = GetParam();
    const TResult byBus = Work(row, true);
    const TResult byHand = Work(row, false);

    EXPECT_EQ(byBus.messages.join('|').toStdString(), byHand.messages.join('|').toStdString());
    ASSERT_EQ(byBus.files.size(), byHand.files.size());
    for (const auto& [name, bytes] : byHand.files)
        EXPECT_TRUE(byBus.files.at(name) == bytes) << name << " differs";

    const std::string& prefs = byBus.files.at(synthetic::SinglePrefsName);
    for (const TField& field : row.prefs) {
        EXPECT_EQ(FieldValue(prefs, field), field.value) << "prefs offset " << field.offset;
    }
    for (const TField& field : row.exe) {
        EXPECT_EQ(FieldValue(byBus.files.at("baron.exe"), field), field.value) << "baron.exe offset " << field.offset;
    }
    if (row.ini) {
        EXPECT_NE(byBus.files.at(row.ini->file).find(row.ini->line), std::string::npos) << row.ini->line;
    }
}

// Columns: window, steps, fields before, prefs after, baron.exe after, ini line. In the second
// "Form8" row the stored 0x0001 loses bit 0 through the first box and gains bit 6 through the
// seventh, giving 0x0040. Some rows aim beyond a limit on purpose: 300 is saved as 250 and 400 as
// 360. A list position need not be the stored number either: position 38 of the plane list is
// saved as 42, whereas position 12 of "LMDComboBox7" is saved as 12.
INSTANTIATE_TEST_SUITE_P(
    Table, AccessibleChangeTest,
    ::testing::Values(
        // Map icons: "Towns" cleared on a stored 0x1804 saves 0x1004.
        TChangeRow{
            "Form8", {{"LMDCheckBox12", TKind::Toggle}}, {{2, 0x1804, TWidth::UInt16}}, {{2, 0x1004, TWidth::UInt16}}},
        TChangeRow{"Form8",
                   {{"LMDCheckBox1", TKind::Toggle}, {"LMDCheckBox7", TKind::Toggle}},
                   {{2, 0x0001, TWidth::UInt16}},
                   {{2, 0x0040, TWidth::UInt16}}},
        // Graphics: a switch, a range (its colour rule too), a zoom step, both lists.
        TChangeRow{"Form4", {{"LMDCheckBox2", TKind::Toggle}}, {{48, 0}}, {{48, 100}}},
        TChangeRow{"Form4", {{"LMDSpinEdit1", TKind::SetTo, 57}}, {}, {{4, 57}}},
        TChangeRow{"Form4", {{"LMDSpinEdit7", TKind::SetTo, 300}}, {}, {{40, 250}}},
        TChangeRow{"Form4", {{"ZDspin", TKind::StepUp}}, {}, {}, {}, TIniLine{"roder.ini", "aczoom=105"}},
        TChangeRow{"Form4", {{"LMDComboBox2", TKind::Choose, 1}}, {{220, 4}, {84, 1}}, {{220, 0}, {44, 0}, {84, 0}}},
        // The next entry, so the keys pick once, too: one warning either way.
        TChangeRow{
            "Form4", {{"LMDComboBox1", TKind::Choose, 4}}, {{212, 1280}, {216, 960}}, {{212, 1280}, {216, 1024}}},
        // Gameplay: an inverted switch, a percentage, a gunner value, a list that takes typing.
        TChangeRow{"fgameplay", {{"LMDCheckBox1", TKind::Toggle}}, {{112, 0}}, {{112, 1}}},
        TChangeRow{"fgameplay", {{"LMDSpinEdit1", TKind::SetTo, 250}}, {}, {{148, 250}}},
        TChangeRow{"fgameplay",
                   {{"LMDSpinEdit4", TKind::SetTo, 30}},
                   {},
                   {},
                   {},
                   TIniLine{"rb2sim.ini", "groundgunnerbase=30"}},
        TChangeRow{"fgameplay", {{"LMDComboBox1", TKind::Choose, 2}}, {{72, 0}}, {{72, 2}}},
        // A spin edit's text, typed (letters refused, as the keyboard's are).
        TChangeRow{"fgameplay",
                   {{"LMDSpinEdit5", TKind::TypeText, 0, "45"}, {"LMDSpinEdit5", TKind::TypeText, 0, "x"}},
                   {},
                   {},
                   {},
                   TIniLine{"rb2sim.ini", "groundgunnerconvergence=45"}},
        // Sound: a volume bar and a mute switch.
        TChangeRow{"fMusic", {{"LMDTrackBar3", TKind::SetTo, 40}}, {}, {{96, 40}}},
        TChangeRow{"fMusic", {{"LMDCheckBox4", TKind::Toggle}}, {{100, 0}}, {{100, 1}}},
        // Fly Now: a plane list and a position list.
        TChangeRow{"fFlyNow", {{"LMDComboBox2", TKind::Choose, 38}}, {}, {{176, 42}, {236, 0}}},
        TChangeRow{"fFlyNow", {{"LMDComboBox7", TKind::Choose, 12}}, {}, {{196, 12}}},
        // The executable windows: two shares moved so both sides still add up; an angle.
        TChangeRow{"Form5",
                   {{"LMDEdit9", TKind::TypeText, 0, "8"}, {"LMDEdit17", TKind::TypeText, 0, "7"}},
                   {},
                   {},
                   {{1580128, 8, TWidth::Float}, {1580144, 7, TWidth::Float}}},
        TChangeRow{"Form6", {{"LMDExtSpinEdit3", TKind::SetTo, 80}}, {}, {}, {{1484480, 80, TWidth::Float}}},
        TChangeRow{"Form6", {{"LMDExtSpinEdit4", TKind::TypeText, 0, "120"}}, {}, {}, {{1484484, 120, TWidth::Float}}},
        TChangeRow{"Form6", {{"LMDExtSpinEdit2", TKind::SetTo, 400}}, {}, {}, {{1484476, 360, TWidth::Float}}}));

// ---- Spin edits and lists as assistive technology sees them.

TEST(AccessibleControls, SpinEditsAreSpinBoxesAndListsAreLabelledByTheirLabels)
{
    PageFixture fixture;
    std::unique_ptr<QWidget> graphics = OpenActive("Form4", fixture.context);
    // Expected role, spoken name, range and arrow step. The step is what StepUp moves by, so a
    // changed step here also changes the numbers expected by such rows.
    const struct {
        const char* control;
        QAccessible::Role role;
        const char* name;
        double minimum, maximum, step;
    } spins[] = {
        {"SRspin", QAccessible::SpinBox, "Sight Range", 500, 10000, 10},
        {"LMDSpinEdit7", QAccessible::SpinBox, "Ground Density", 0, 250, 5},
    };
    for (const auto& row : spins) {
        SCOPED_TRACE(row.control);
        QWidget* spin = Control<QWidget>(*graphics, row.control);
        QAccessibleInterface* bus = Bus(spin);
        EXPECT_EQ(bus->role(), row.role);
        EXPECT_EQ(bus->text(QAccessible::Name), QString::fromLatin1(row.name));
        EXPECT_EQ(bus->text(QAccessible::Description), spin->toolTip());
        EXPECT_EQ(bus->childCount(), 0); // no separate "Up" and "Down" buttons
        ASSERT_TRUE(bus->valueInterface());
        EXPECT_EQ(bus->valueInterface()->minimumValue().toDouble(), row.minimum);
        EXPECT_EQ(bus->valueInterface()->maximumValue().toDouble(), row.maximum);
        EXPECT_EQ(bus->valueInterface()->minimumStepSize().toDouble(), row.step);
        // Both sides come from the bus: the number and the spoken text must agree, whatever value
        // the page opened with.
        EXPECT_EQ(bus->valueInterface()->currentValue().toDouble(), bus->text(QAccessible::Value).toDouble());
    }

    const struct {
        const char* window;
        const char* list;
        const char* name;
    } lists[] = {
        {"Form4", "LMDComboBox1", "Game Resolution"},  {"Form4", "LMDComboBox2", "Game Mode"},
        {"fFlyNow", "LMDComboBox1", "Player Plane"},   {"fFlyNow", "LMDComboBox7", "Time of Day"},
        {"fgameplay", "LMDComboBox2", "Flight Model"},
    };
    for (const auto& row : lists) {
        SCOPED_TRACE(row.list);
        // Each row opens a window of its own, which is closed again at the end of the turn.
        std::unique_ptr<QWidget> window = OpenActive(row.window, fixture.context);
        auto* list = Control<TComboBox>(*window, row.list);
        // A known choice is made first, so the name and value can be compared with the second
        // entry whatever the files held. The comparisons trim the item's text because the bus is
        // expected to report it without surrounding blanks.
        list->SetItemIndex(1);
        QAccessibleInterface* bus = Bus(list);
        EXPECT_EQ(bus->role(), QAccessible::ComboBox);
        // Named by the chosen item, as the toolkit's own lists are; the label by relation.
        EXPECT_EQ(bus->text(QAccessible::Name), list->itemText(1).trimmed());
        EXPECT_EQ(bus->text(QAccessible::Description), list->toolTip());
        // Asks for the related interfaces that act as this list's label. Each result pairs an
        // interface with its relation, so `first` is the label itself and its name is the visible
        // caption.
        const auto labels = bus->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->text(QAccessible::Name), QString::fromLatin1(row.name));
        EXPECT_EQ(bus->text(QAccessible::Value), list->itemText(1).trimmed());
        // The way back: writing the text of an entry through the bus must select that entry. Going
        // from 1 to 0 makes sure that something has to change.
        bus->setText(QAccessible::Value, list->itemText(0));
        EXPECT_EQ(list->ItemIndex(), 0);
    }
}

// ---- Keyboard only: Tab in reading order, Enter on the focused button.

QString StopName(QWidget* window, QWidget* focus)
{
    // A list that takes typing has its text field focused: the list is the stop.
    while (focus && focus->parentWidget() != window)
        focus = focus->parentWidget();
    // The climb stops at the window's direct child. If there is no focus, or the window is not
    // among the parents, it ends at null and the empty name shows up in the walked list as a
    // mismatch instead of a crash.
    return focus ? focus->objectName() : QString();
}

// The first stop has two jobs: the walk starts there, and Enter on it must press nothing. It
// therefore must not be `button` itself.
struct TTabRow {
    const char* window;
    std::vector<const char*> stops; // every enabled control, in reading order
    const char* button;             // a button Enter presses
};

void PrintTo(const TTabRow& row, std::ostream* os)
{
    *os << row.window;
}

class KeyboardTest : public ::testing::TestWithParam<TTabRow> {};

// The first half compares the whole walk as one list, so a failure shows where the order parts.
// The second half counts clicks on one spy across all key presses: 0 after Return on another
// control, then 2 in total after Return and keypad Enter on the button.
TEST_P(KeyboardTest, TabWalksTheControlsInReadingOrderAndEnterPressesTheFocusedButton)
{
    const TTabRow& row = GetParam();
    PageFixture fixture;
    fixture.SetPrefs(220, 4); // Glide: "Reduced Combat Detail" is enabled
    std::unique_ptr<QWidget> window = OpenActive(row.window, fixture.context);
    Control<QWidget>(*window, row.stops.front())->setFocus();

    QStringList walked;
    // One turn more than there are stops: 20 stops give 21 names, the last being the first stop
    // again. The name is noted before Tab is pressed, and the key goes to the widget that really
    // has the focus, which may be a text field inside a list.
    for (std::size_t i = 0; i <= row.stops.size(); ++i) {
        walked << StopName(window.get(), QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList expected;
    for (const char* stop : row.stops)
        expected << QString::fromLatin1(stop);
    expected << expected.front(); // and round again
    EXPECT_EQ(walked, expected);

    auto* button = Control<TButton>(*window, row.button);
    QSignalSpy pressed(button, &QAbstractButton::clicked);
    // Enter on another control presses no button.
    QWidget* other = Control<QWidget>(*window, row.stops.front());
    other->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(pressed.count(), 0);
    // Return is the main key, Enter the one on the number pad, which real keyboards report with
    // the keypad modifier. The focus is set anew each time, so the second press does not depend on
    // where the first one left it.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        button->setFocus();
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    EXPECT_EQ(pressed.count(), 2);
}

// The stops follow the layout and not the numbers in the names. A control added to or removed from
// a window, or one whose enabled state changes, needs its place in the row changed too, as the
// walk must match exactly.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyboardTest,
    ::testing::Values(
        TTabRow{"Form4",
                {"LMDComboBox2", "SRspin",       "ZDspin",       "zeSpin",       "zoSpin",
                 "LMDSpinEdit1", "LMDSpinEdit2", "LMDSpinEdit5", "LMDSpinEdit6", "LMDComboBox1",
                 "LMDCheckBox6", "LMDCheckBox7", "LMDSpinEdit7", "LMDCheckBox1", "LMDCheckBox2",
                 "LMDCheckBox3", "LMDCheckBox4", "LMDCheckBox5", "LMDCheckBox8", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"fgameplay",
                {"LMDCheckBox1", "LMDCheckBox2", "LMDCheckBox3", "LMDCheckBox4",  "LMDCheckBox5",  "LMDCheckBox6",
                 "LMDCheckBox7", "LMDCheckBox8", "LMDCheckBox9", "LMDSpinEdit1",  "LMDSpinEdit2",  "LMDButton2",
                 "LMDComboBox2", "LMDComboBox1", "LMDSpinEdit4", "LMDSpinEdit5",  "LMDSpinEdit3",  "LMDSpinEdit7",
                 "LMDSpinEdit8", "LMDSpinEdit6", "LMDSpinEdit9", "LMDSpinEdit10", "LMDSpinEdit11", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"fMusic",
                {"LMDCheckBox1", "LMDTrackBar1", "LMDCheckBox4", "LMDTrackBar2", "LMDCheckBox5", "LMDTrackBar3",
                 "LMDCheckBox6", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"fFlyNow",
                {"LMDComboBox1", "LMDComboBox2", "LMDComboBox3", "LMDComboBox5", "LMDComboBox6", "LMDComboBox7",
                 "LMDComboBox4", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"Form8",
                {"LMDCheckBox1", "LMDCheckBox2", "LMDCheckBox3", "LMDCheckBox4", "LMDCheckBox5", "LMDCheckBox6",
                 "LMDMemo1", "LMDCheckBox7", "LMDCheckBox8", "LMDCheckBox9", "LMDCheckBox10", "LMDCheckBox11",
                 "LMDCheckBox12", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"Form5",
                {"LMDEdit9",  "LMDEdit10", "LMDEdit17", "LMDEdit18", "LMDEdit21", "LMDEdit22", "LMDEdit25",
                 "LMDEdit26", "LMDEdit3",  "LMDEdit4",  "LMDEdit7",  "LMDEdit8",  "LMDEdit11", "LMDEdit12",
                 "LMDEdit15", "LMDEdit16", "LMDEdit19", "LMDEdit20", "LMDEdit23", "LMDEdit24", "LMDButton1"},
                "LMDButton1"},
        TTabRow{"Form6",
                {"LMDExtSpinEdit1", "LMDExtSpinEdit2", "LMDExtSpinEdit3", "LMDExtSpinEdit4", "LMDExtSpinEdit5",
                 "LMDExtSpinEdit6", "LMDMemo1", "LMDExtSpinEdit7", "LMDExtSpinEdit8", "LMDExtSpinEdit9",
                 "LMDExtSpinEdit10", "LMDExtSpinEdit11", "LMDButton2", "LMDButton1"},
                "LMDButton2"}));

// ---- The volume bars' ticks against the page behind them.

double Luminance(QColor colour)
{
    // Relative luminance as WCAG defines it: each channel is scaled to 0..1 and the sRGB curve
    // undone, with a straight line for very dark values and a power above. The weights add up to
    // 1, so black gives 0 and white 1.
    const auto channel = [](double c) {
        c /= 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

// The lighter colour always goes on top, so the order of the arguments does not matter. Equal
// colours give 1, and black against white gives 1.05 / 0.05 = 21.
double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(TrackBarTicks, StandOutAtLeastThreeToOneFromWhatSurroundsThem)
{
    PageFixture fixture;
    std::unique_ptr<QWidget> sound = OpenActive("fMusic", fixture.context);
    // One picture of the whole page serves all three bars. Window coordinates are used directly as
    // pixel positions, which holds at a device pixel ratio of 1.
    const QImage drawn = sound->grab().toImage();
    for (const char* name : {"LMDTrackBar1", "LMDTrackBar2", "LMDTrackBar3"}) {
        SCOPED_TRACE(name);
        auto* bar = Control<TTrackBar>(*sound, name);
        // Every fifth position from 0 to 100 has a tick, 21 on each bar, and each is checked over
        // its full height.
        for (int position = 0; position <= 100; position += 5) {
            for (int y = bar->TickTop(); y <= bar->TickBottom(); ++y) {
                const QPoint at = bar->mapTo(sound.get(), QPoint(bar->TickX(position), y));
                const QColor tick = drawn.pixelColor(at);
                // Makes sure the pixel really belongs to a tick before its neighbours are
                // measured; the ratio would mean nothing if TickX pointed beside it.
                ASSERT_EQ(tick, TTrackBar::TickColour) << "position " << position << " row " << y;
                // The pixels directly left and right must already be background. A tick two pixels
                // wide would meet its own colour on one side, with a ratio of 1, and fail.
                for (int side : {-1, +1})
                    EXPECT_GE(Contrast(tick, drawn.pixelColor(at + QPoint(side, 0))), 3.0)
                        << "position " << position << " row " << y;
            }
        }
    }
}

// ---- A hint comes back whenever the pointer comes to rest on a control anew.

TEST(Hints, ComeBackAfterThePointerLeftTheWindowAndReturnedToTheSameControl)
{
    // The controller is installed on the application, so its settings outlast this test; the last
    // three lines put them back. The short interval of 300 ms lets the hint time out by itself
    // within the test.
    THintController* hints = InstallHintWindow(*qApp);
    hints->SetEnabled(true);
    hints->Window()->SetHideInterval(300);
    PageFixture fixture;
    std::unique_ptr<QWidget> sound = OpenActive("fMusic", fixture.context);
    QWidget* mute = Control<QWidget>(*sound, "LMDCheckBox4");
    const QPoint onMute = mute->mapTo(sound.get(), mute->rect().center());
    // Two moves, because the pointer may already be on the spot: stepping in from two pixels to
    // the left makes the second one a real movement. The result tells whether a hint appeared
    // within five seconds.
    const auto restOnMute = [&] {
        QTest::mouseMove(sound.get(), onMute - QPoint(2, 0));
        QTest::mouseMove(sound.get(), onMute);
        return QTest::qWaitFor([&] { return hints->Window()->isVisible(); }, 5000);
    };

    ASSERT_TRUE(restOnMute());
    EXPECT_EQ(hints->Window()->Text(), QStringLiteral("Turns off sound."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hints->Window()->isVisible(); }, 5000)); // timed out

    // Out of the window, as the platform tells it: the window's leave, then its enter. Out
    // there the player may have worked in another window, which is now the active one.
    QTest::mouseMove(sound.get(), QPoint(-40, -40));
    // Takes activation away from the sound page, which is not activated again below. The second
    // hint therefore has to appear over a window that is not the active one.
    QWidget elsewhere;
    elsewhere.setGeometry(900, 0, 100, 100);
    elsewhere.show();
    elsewhere.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
    // Sent to the window handle, where platform events arrive, so that Qt itself passes the leave
    // on to the widgets. The wait for underMouse() to turn false confirms that the switch has been
    // left before the pointer comes back.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(sound->windowHandle(), &leave);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !mute->underMouse(); }, 5000));
    // The pointer comes back in directly over the switch, at the same point from which restOnMute
    // makes its first move, and so without crossing another control. The event takes the position
    // in the window twice and then on the screen.
    const QPointF back(onMute - QPoint(2, 0));
    QEnterEvent enter(back, back, sound->mapToGlobal(back));
    QApplication::sendEvent(sound->windowHandle(), &enter);
    EXPECT_TRUE(restOnMute()) << "no hint after coming back";
    EXPECT_EQ(hints->Window()->Text(), QStringLiteral("Turns off sound."));

    hints->Hide();
    hints->SetEnabled(false);
    hints->Window()->SetHideInterval(THintWindow::DefaultHideInterval);
}

} // namespace
} // namespace roder::test
