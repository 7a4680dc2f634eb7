// The gameplay page on a synthetic game folder: what each stored value shows and what a
// save writes back, rb2sim.ini, where a short file stops the load, and the two windows
// the page opens.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "PageTestSupport.h"
#include "gamefiles/TIniFile.h"
#include "gamefiles/TSimIniFile.h"
#include "pages/TForm8.h"
#include "pages/Tfgameplay.h"
#include "platform/InOutError.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder {
namespace {

using test::Control;
using test::PageFixture;

// Every prefs field the page writes.
const std::vector<test::ByteRange> kPageFields =
    test::Int32Fields({72, 80, 112, 116, 120, 124, 128, 132, 136, 140, 144, 148, 152, 228});

// What a control shows as one number: a box 1 or 0, a spin edit its value, a list its position.
int Shown(const QWidget& page, const char* name)
{
    // Looked up by name alone because the tables mix boxes, spin edits and lists; the casts below
    // find out which kind it is.
    const QObject* control = page.findChild<QObject*>(QString::fromLatin1(name));
    if (auto* box = qobject_cast<const TCheckBox*>(control))
        return box->isChecked() ? 1 : 0;
    if (auto* spin = qobject_cast<const TSpinEdit*>(control))
        return spin->Value();
    if (auto* list = qobject_cast<const TComboBox*>(control))
        return list->ItemIndex();
    // A missing control casts to null three times and ends here, as does one of another kind. The
    // failure does not stop the test, and no row expects -99, so the caller's comparison fails
    // too.
    ADD_FAILURE() << "no control " << name;
    return -99;
}

void Save(const QWidget& page)
{
    // One click writes the prefs file first and rb2sim.ini after it. The two tests with a failing
    // save depend on that order.
    QTest::mouseClick(Control<TButton>(page, "LMDButton1"), Qt::LeftButton);
}

std::string IniValue(const PageFixture& fixture, const std::string& key)
{
    return TIniFile(TSimIniFile(fixture.install.GameFolder).Path(), "baron").ReadString(key).value_or("<missing>");
}

// One field per row, taken from the stored number to what the control shows and on to what an
// untouched save writes.
TEST(Tfgameplay, PrefsFieldsShowAndSaveByTheirRules)
{
    // The save writes what the control shows, so odd values are normalised on the way. A 2 at 112
    // is not 0, so the box is clear and 1 is written; a 2 at 124 is non-zero, so the box is ticked
    // and 1 is written; a 2 at 132 is not exactly 1, so the box is clear and 0 is written. The
    // lists are the exception: 7 at 72 shows no item and stays 7.
    const struct {
        std::uint32_t offset;
        std::int32_t stored;
        const char* control;
        int shown;
        std::int32_t written;
    } rows[] = {
        // Vulnerable: inverted, 0 ticks.
        {112, 0, "LMDCheckBox1", 1, 0},
        {112, 1, "LMDCheckBox1", 0, 1},
        {112, 2, "LMDCheckBox1", 0, 1},
        // Limited Ammo and Fuel: inverted "exactly 1", 1 clears.
        {116, 1, "LMDCheckBox2", 0, 1},
        {116, 0, "LMDCheckBox2", 1, 0},
        {116, 2, "LMDCheckBox2", 1, 0},
        {120, 1, "LMDCheckBox3", 0, 1},
        {120, -1, "LMDCheckBox3", 1, 0},
        // G Effects and Collisions: non-zero ticks.
        {124, 0, "LMDCheckBox4", 0, 0},
        {124, 2, "LMDCheckBox4", 1, 1},
        {128, 0, "LMDCheckBox5", 0, 0},
        {128, -7, "LMDCheckBox5", 1, 1},
        // Stalls, Sun Glare, Gun Jams, Torque: exactly 1 ticks.
        {132, 1, "LMDCheckBox6", 1, 1},
        {132, 2, "LMDCheckBox6", 0, 0},
        {136, 1, "LMDCheckBox7", 1, 1},
        {136, 0, "LMDCheckBox7", 0, 0},
        {140, 100, "LMDCheckBox8", 0, 0},
        {144, 1, "LMDCheckBox9", 1, 1},
        // Percentages, clamped into 1..512.
        {148, 0, "LMDSpinEdit1", 1, 1},
        {148, 1000, "LMDSpinEdit1", 512, 512},
        {148, 250, "LMDSpinEdit1", 250, 250},
        {152, -5, "LMDSpinEdit2", 1, 1},
        {152, 512, "LMDSpinEdit2", 512, 512},
        // Lists: a position outside shows no item, and the save keeps the stored value.
        {72, 2, "LMDComboBox1", 2, 2},
        {72, 0, "LMDComboBox1", 0, 0},
        {72, 7, "LMDComboBox1", -1, 7},
        {72, -1, "LMDComboBox1", -1, -1},
        {228, 1, "LMDComboBox2", 1, 1},
        {228, 3, "LMDComboBox2", -1, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "offset " << row.offset << " stored " << row.stored);
        PageFixture fixture;
        fixture.SetPrefs(row.offset, row.stored);
        // Read after the row's value is set, so that this change is not counted against the page.
        const std::string before = fixture.PrefsBytes();

        auto page = fixture.Show<Tfgameplay>();
        EXPECT_EQ(Shown(*page, row.control), row.shown);
        Save(*page);

        EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join(" | ").toStdString();
        const std::string after = fixture.PrefsBytes();
        EXPECT_EQ(test::Int32At(after, row.offset), row.written);
        // Other fields of the page may change here, since the save also rewrites 80. Bytes outside
        // the page's fields may not.
        EXPECT_TRUE(test::OnlyChangedWithin(before, after, kPageFields));
        EXPECT_TRUE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
    }
}

// Looks at the text in the field, because the position alone cannot tell a value without an item
// from a list that was never loaded: both are -1.
TEST(Tfgameplay, ListsShowNoTextForAStoredPositionOutsideThemAndTheirDesignTextBeforeALoad)
{
    const struct {
        std::int32_t forceFeedback, flightModel; // offsets 72 and 228
        bool cut;                                // the file ends before both lists
        // A stored 7 empties the text. A load that stops before the lists leaves the design texts,
        // None and Authentic, in place.
        const char *forceText, *flightText;
    } rows[] = {
        {7, 3, false, "", ""},
        {-1, 1, false, "", "Intermediate"},
        {2, 0, false, "CH", "Authentic"},
        {7, 3, true, "None", "Authentic"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.forceFeedback << ", " << row.flightModel << (row.cut ? " cut" : ""));
        PageFixture fixture;
        fixture.SetPrefs({{72, row.forceFeedback}, {228, row.flightModel}});
        // Offset 72 still lies within 152 bytes, but the load reads it after 152, which no longer
        // fits, so neither list is reached.
        if (row.cut)
            fixture.CutPrefs(152);
        auto page = fixture.Show<Tfgameplay>();
        EXPECT_EQ(Control<TComboBox>(*page, "LMDComboBox1")->Text(), row.forceText);
        EXPECT_EQ(Control<TComboBox>(*page, "LMDComboBox2")->Text(), row.flightText);
    }
}

// Saves a page nobody touched, from a file whose odd values each fall under a different rule.
TEST(Tfgameplay, UnchangedSaveWritesTheSyntheticValuesBackAndTwoAt80)
{
    PageFixture fixture;
    // The same stored 2 ends in different results: 1 at 124 and 112, but 0 at 132 and 116. The 77
    // at 80 is there to show that the save replaces it.
    fixture.SetPrefs({{80, 77}, {124, 2}, {132, 2}, {116, 2}, {112, 2}});
    const std::string before = fixture.PrefsBytes();
    auto page = fixture.Show<Tfgameplay>();
    EXPECT_EQ(Shown(*page, "LMDCheckBox4"), 1);
    EXPECT_EQ(Shown(*page, "LMDCheckBox6"), 0);
    EXPECT_EQ(Shown(*page, "LMDCheckBox2"), 1);
    EXPECT_EQ(Shown(*page, "LMDCheckBox1"), 0);
    Save(*page);

    const std::string after = fixture.PrefsBytes();
    EXPECT_EQ(test::Int32At(after, 124), 1);
    EXPECT_EQ(test::Int32At(after, 132), 0);
    EXPECT_EQ(test::Int32At(after, 116), 0);
    EXPECT_EQ(test::Int32At(after, 112), 1);
    // The save puts 2 here whatever was stored.
    EXPECT_EQ(test::Int32At(after, 80), 2);
    // The synthetic values are the ones the page writes: nothing else moves.
    EXPECT_TRUE(test::OnlyChangedWithin(before, after, test::Int32Fields({80, 112, 116, 124, 132})));
}

// Drives each kind of input once: a click on a box, typing, the Page Up and Up keys, and both
// arrows of a spin edit.
TEST(Tfgameplay, UserChangesReachTheFile)
{
    PageFixture fixture;
    auto page = fixture.Show<Tfgameplay>();
    QTest::mouseClick(Control<TCheckBox>(*page, "LMDCheckBox1"), Qt::LeftButton); // Vulnerable, stored 1
    auto* enemyAi = Control<TSpinEdit>(*page, "LMDSpinEdit1");
    // Selects the old number so that the typed digits replace it instead of being added to it.
    enemyAi->selectAll();
    QTest::keyClicks(enemyAi, "300");
    // Page Up adds 10 to the number just typed, so 310 in the file shows that the typed 300 was
    // taken over before the step.
    QTest::keyClick(enemyAi, Qt::Key_PageUp);
    auto* gunner = Control<TSpinEdit>(*page, "LMDSpinEdit4"); // GG Base, 30 in the synthetic file
    // One press of Up raises 30 to 40, so the step of this field is 10 and not 1.
    QTest::keyClick(gunner, Qt::Key_Up);
    auto* scoreMult = Control<TSpinEdit>(*page, "LMDSpinEdit2");
    const int scoreBefore = scoreMult->Value();
    // ArrowRect(-1) is the down arrow, and this field moves by 1. The value noted before the click
    // gives the expected result.
    QTest::mouseClick(scoreMult, Qt::LeftButton, {}, scoreMult->ArrowRect(-1).center());
    auto* panicTime = Control<TSpinEdit>(*page, "LMDSpinEdit10"); // Panic Time: its arrow step is 10
    const int panicBefore = panicTime->Value();
    QTest::mouseClick(panicTime, Qt::LeftButton, {}, panicTime->ArrowRect(+1).center());
    // A single save carries all five changes: three into the prefs file and two into rb2sim.ini.
    Save(*page);

    EXPECT_EQ(fixture.Prefs(112), 0);
    EXPECT_EQ(fixture.Prefs(148), 310);
    EXPECT_EQ(fixture.Prefs(152), scoreBefore - 1);
    EXPECT_EQ(IniValue(fixture, "groundgunnerbase"), "40");
    EXPECT_EQ(IniValue(fixture, "prefspanictime"), std::to_string(panicBefore + 10));
}

// Unlike the lists of the Fly Now page, these accept text, which is why a save has to match typed
// words to items.
TEST(Tfgameplay, ListsAllowTyping)
{
    PageFixture fixture;
    auto page = fixture.Show<Tfgameplay>();
    for (const char* name : {"LMDComboBox1", "LMDComboBox2"})
        EXPECT_TRUE(Control<TComboBox>(*page, name)->Typing()) << name;
}

// The save looks the typed text up among the items without regard to case. Text that names no item
// leaves the stored number alone.
TEST(Tfgameplay, TypedTextNamesTheItemTheSaveWrites)
{
    // With Up and then "Very Easy", the key moves the list from position 2 to 1, but the typed
    // text matches nothing, so the file keeps its stored 2 and not the 1 passed on the way.
    // "intermediate" in small letters still finds position 1.
    const struct {
        std::initializer_list<Qt::Key> keys; // on the closed list first
        const char* typed;                   // then typed over its text (nullptr: nothing typed)
        std::int32_t written;                // at 228, which holds 2 ("Easy")
    } rows[] = {
        {{}, nullptr, 2},          {{}, "Authentic", 0},
        {{}, "intermediate", 1},   {{Qt::Key_Up}, nullptr, 1},
        {{Qt::Key_Up}, "Easy", 2}, {{Qt::Key_Up}, "Very Easy", 2}, // no such item: the stored value stays
        {{}, "Easy", 2},           {{}, "", 2},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.typed ? row.typed : "(nothing typed)");
        PageFixture fixture;
        fixture.SetPrefs(228, 2);
        auto page = fixture.Show<Tfgameplay>();
        auto* list = Control<TComboBox>(*page, "LMDComboBox2");
        for (Qt::Key key : row.keys)
            QTest::keyClick(list, key);
        // A row with nullptr saves without touching the edit field, so it checks the key presses
        // alone.
        if (row.typed) {
            list->lineEdit()->selectAll();
            QTest::keyClicks(list->lineEdit(), row.typed);
        }
        Save(*page);
        EXPECT_TRUE(fixture.boxes->Silent());
        EXPECT_EQ(fixture.Prefs(228), row.written);
    }
}

// Covers the way out of an unknown stored value: typing an item's name gives the list a position
// again, and that replaces the 7.
TEST(Tfgameplay, TypingIntoAListThatShowsNoItemChoosesTheItemTyped)
{
    for (const char* typed : {"None", "ch"}) {
        SCOPED_TRACE(typed);
        PageFixture fixture;
        fixture.SetPrefs(72, 7); // no item, empty text
        auto page = fixture.Show<Tfgameplay>();
        auto* list = Control<TComboBox>(*page, "LMDComboBox1");
        // No selection is needed first, since the field is empty for a stored 7.
        QTest::keyClicks(list->lineEdit(), typed);
        Save(*page);
        // "None" is position 0, and "ch" finds the item CH at position 2 despite its case.
        EXPECT_EQ(fixture.Prefs(72), std::string(typed) == "None" ? 0 : 2);
    }
}

// The rb2sim.ini counterpart of the prefs table: what a missing, unreadable or out of range key
// shows, and that the save then writes the shown number.
TEST(Tfgameplay, IniKeysShowClampedOrDefaultAndSaveTheShownValue)
{
    // A missing key takes its default and a number outside the range moves to the nearer limit:
    // groundgunnerbase shows 25 when absent, 10 for 5 and 2500 for 9999. Text that is no number
    // counts as missing, so "abc" gives the default 1350.
    const struct {
        const char* key;
        const char* stored; // nullptr: no such key
        const char* control;
        int shown;
        const char* written;
    } rows[] = {
        {"groundgunnerbase", nullptr, "LMDSpinEdit4", 25, "25"},
        {"groundgunnerbase", "5", "LMDSpinEdit4", 10, "10"},
        {"groundgunnerbase", "9999", "LMDSpinEdit4", 2500, "2500"},
        {"groundgunnernoise", nullptr, "LMDSpinEdit3", 800, "800"},
        {"groundgunnernoise", "640", "LMDSpinEdit3", 640, "640"},
        {"groundgunnerconvergence", nullptr, "LMDSpinEdit5", 1020, "1020"},
        {"tailgunnernoise", nullptr, "LMDSpinEdit6", 250, "250"},
        {"tailgunnerbase", nullptr, "LMDSpinEdit7", 10, "10"},
        {"tailgunnerconvergence", nullptr, "LMDSpinEdit8", 1350, "1350"},
        {"tailgunnerconvergence", "abc", "LMDSpinEdit8", 1350, "1350"},
        {"prefspanicchance", nullptr, "LMDSpinEdit9", 150, "150"},
        {"prefspanicchance", "50", "LMDSpinEdit9", 100, "100"},
        {"prefspanictime", nullptr, "LMDSpinEdit10", 150, "150"},
        {"prefspanictime", "2000", "LMDSpinEdit10", 1500, "1500"},
        {"bulletmassfactor", nullptr, "LMDSpinEdit11", 1, "1"},
        {"bulletmassfactor", "0", "LMDSpinEdit11", 1, "1"},
        {"bulletmassfactor", "300", "LMDSpinEdit11", 250, "250"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.key << " = " << (row.stored ? row.stored : "(missing)"));
        PageFixture fixture;
        // The section holds at most the row's own key, so nothing else in the file can supply the
        // value.
        std::string text = "[baron]\r\n";
        if (row.stored)
            text += std::string(row.key) + "=" + row.stored + "\r\n";
        // Has to come before the page is shown, because the page reads the file at that point.
        fixture.WriteFile(synthetic::SimIniName, text);

        auto page = fixture.Show<Tfgameplay>();
        EXPECT_EQ(Shown(*page, row.control), row.shown);
        Save(*page);
        EXPECT_TRUE(fixture.boxes->Silent());
        // For the rows without a stored key, this shows that the save creates it.
        EXPECT_EQ(IniValue(fixture, row.key), row.written);
    }
}

// Pins the exact text of the file, including the order of the keys and the line ends.
TEST(Tfgameplay, SaveWritesTheNineKeysThenTheFiveFixedOnesInOrder)
{
    PageFixture fixture;
    // A section without keys makes every key a new one, and the comment line above it shows that
    // foreign lines survive.
    fixture.WriteFile(synthetic::SimIniName, "; tuning\r\n[baron]\r\n");
    auto page = fixture.Show<Tfgameplay>();
    // Nothing was edited, so the nine values are the defaults, in the order of LMDSpinEdit3 to
    // LMDSpinEdit11. The five fixed keys follow.
    Save(*page);
    // New keys go after the last entry, so the file lists them in the order written.
    EXPECT_EQ(
        fixture.folder.Read(synthetic::SimIniName),
        "; tuning\r\n[baron]\r\n"
        "groundgunnernoise=800\r\ngroundgunnerbase=25\r\ngroundgunnerconvergence=1020\r\n"
        "tailgunnernoise=250\r\ntailgunnerbase=10\r\ntailgunnerconvergence=1350\r\n"
        "prefspanicchance=150\r\nprefspanictime=150\r\nbulletmassfactor=1\r\n"
        "takeoffinterval=0.3\r\nprefsExpHard=3000\r\nprefsExpEasy=2000\r\nprefsGHard=3000\r\nprefsGEasy=2000\r\n");
}

// These values are written as constants, so whatever the file held before is lost with each save.
TEST(Tfgameplay, FixedKeysAndOffset80AreResetByEverySave)
{
    PageFixture fixture;
    fixture.SetPrefs(80, 5);
    // Every text to be replaced must occur in here. If one is missing, find returns npos and
    // replace throws, which ends the test.
    std::string ini = synthetic::SyntheticSimIniText();
    for (const auto& [from, to] : {std::pair{"takeoffinterval=0.3", "takeoffinterval=1.75"},
                                   {"prefsExpHard=3000", "prefsExpHard=1"},
                                   {"prefsExpEasy=2000", "prefsExpEasy=2"},
                                   {"prefsGHard=3000", "prefsGHard=3"},
                                   {"prefsGEasy=2000", "prefsGEasy=4"}})
        ini.replace(ini.find(from), std::string(from).size(), to);
    fixture.WriteFile(synthetic::SimIniName, ini);

    auto page = fixture.Show<Tfgameplay>();
    Save(*page);
    EXPECT_EQ(fixture.Prefs(80), 2);
    // Back to the synthetic text, which holds the fixed values, every other line untouched.
    EXPECT_EQ(fixture.folder.Read(synthetic::SimIniName), synthetic::SyntheticSimIniText());
}

// The two files are not saved as one unit: when the second cannot be written, the first keeps its
// new values.
TEST(Tfgameplay, ReadOnlySimIniFailsTheSaveAfterThePrefsFile)
{
    PageFixture fixture;
    const std::string iniPath = TSimIniFile(fixture.install.GameFolder).Path();
    // Noted before the save, to show afterwards that the failed write did not leave a partly
    // changed file.
    const std::string iniBefore = fixture.folder.Read(synthetic::SimIniName);
    test::PermissionsGuard guard(iniPath);
    // If the file stayed writable, the save would succeed and the checks below would mean nothing.
    ASSERT_TRUE(guard.MakeReadOnly());

    auto page = fixture.Show<Tfgameplay>();
    QTest::mouseClick(Control<TCheckBox>(*page, "LMDCheckBox9"), Qt::LeftButton); // Torque, stored 1
    Save(*page);

    ASSERT_EQ(fixture.boxes->errors.size(), 1);
    EXPECT_EQ(fixture.boxes->errors[0].toStdString(), "Unable to write to " + iniPath);
    // Torque went from 1 to 0 by the click, and the change is in the prefs file although the save
    // as a whole reported an error.
    EXPECT_EQ(fixture.Prefs(144), 0);
    EXPECT_TRUE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName()))); // written and closed
    EXPECT_EQ(fixture.folder.Read(synthetic::SimIniName), iniBefore);
}

// The reverse of the test above: an error in the prefs file, which comes first, ends the save
// before rb2sim.ini is opened for writing.
TEST(Tfgameplay, FailedPrefsSaveLeavesRb2simAlone)
{
    PageFixture fixture;
    fixture.WriteFile(synthetic::SimIniName, "[baron]\r\ngroundgunnerbase=30\r\n");
    auto page = fixture.Show<Tfgameplay>();
    const std::string iniBefore = fixture.folder.Read(synthetic::SimIniName);
    // A save that went on would change rb2sim.ini visibly, both through this 500 and through the
    // keys its section lacks.
    Control<TSpinEdit>(*page, "LMDSpinEdit4")->SetValue(500);
    // Removed only after the page has loaded, so the one error box belongs to the save. It also
    // shows that the save does not create a missing prefs file.
    fixture.RemoveFile(fixture.PrefsName());
    Save(*page);

    ASSERT_EQ(fixture.boxes->errors.size(), 1);
    EXPECT_EQ(fixture.boxes->errors[0].toStdString(), InOutErrorText(ioerr::FileNotFound));
    EXPECT_EQ(fixture.folder.Read(synthetic::SimIniName), iniBefore);
}

// Each control is expected to show either the file's value or its design value, depending on how
// far the load came.
TEST(Tfgameplay, ShortFileStopsTheLoadAtTheFirstFieldThatDoesNotFit)
{
    // Values unlike the design ones (boxes ticked, spins 100, lists without an item).
    const std::initializer_list<synthetic::TPrefsValue> values = {
        {112, 1}, {116, 1}, {120, 1}, {124, 0}, {128, 0}, {132, 0}, {136, 0},
        {140, 0}, {144, 0}, {148, 7}, {152, 9}, {72, 2},  {228, 1},
    };
    struct TShown {
        const char* control;
        // What the control shows once its field has been read. All boxes expect 0: the first three
        // are inverted and get a 1, the others get a 0.
        int fromFile;
        // What the control shows when the load stopped before its field; -1 is a list without an
        // item.
        int design;
    };
    // Listed in load order, because a row's count of loaded fields is compared with the position
    // in this table.
    const TShown controls[] = {
        {"LMDCheckBox1", 0, 1},  {"LMDCheckBox2", 0, 1},   {"LMDCheckBox3", 0, 1},   {"LMDCheckBox4", 0, 1},
        {"LMDCheckBox5", 0, 1},  {"LMDCheckBox6", 0, 1},   {"LMDCheckBox7", 0, 1},   {"LMDCheckBox8", 0, 1},
        {"LMDCheckBox9", 0, 1},  {"LMDSpinEdit1", 7, 100}, {"LMDSpinEdit2", 9, 100}, {"LMDComboBox1", 2, -1},
        {"LMDComboBox2", 1, -1},
    };
    // Length of the file, and how many controls (in load order) show the file's values.
    const struct {
        std::size_t length;
        std::size_t loaded;
    } rows[] = {
        {100, 0},  {115, 0},  {116, 1}, {140, 7}, {152, 10}, // 72 lies inside, yet comes after 152
        {156, 12},                                           // 72 read, 228 beyond the end
        {231, 12}, {232, 13},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "length " << row.length);
        PageFixture fixture;
        // The values include offset 228, beyond most of the lengths tested, so they are set while
        // the file still has its full size and cut afterwards.
        fixture.SetPrefs(values);
        fixture.CutPrefs(row.length);

        auto page = fixture.Show<Tfgameplay>();
        for (std::size_t i = 0; i < std::size(controls); ++i)
            EXPECT_EQ(Shown(*page, controls[i].control), i < row.loaded ? controls[i].fromFile : controls[i].design)
                << controls[i].control;
        if (row.loaded < std::size(controls)) {
            // Stops here if there is no box, since the next check reads the first one.
            ASSERT_EQ(fixture.boxes->errors.size(), 1);
            EXPECT_EQ(fixture.boxes->errors[0].toStdString(), InOutErrorText(ioerr::ReadBeyondEnd));
            // Only a load that ran to its end is followed by the read-only state.
            EXPECT_FALSE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
            // 100 is the design value. The synthetic rb2sim.ini would have given 30, as the
            // complete load below does.
            EXPECT_EQ(Shown(*page, "LMDSpinEdit4"), 100) << "rb2sim.ini is not read after a failed prefs load";
        } else {
            EXPECT_TRUE(fixture.boxes->Silent());
            EXPECT_EQ(Shown(*page, "LMDSpinEdit4"), 30);
        }
    }
}

// After a stopped load the save still writes the boxes and spin edits, with the design values
// where nothing was read, but leaves out lists that show no item.
TEST(Tfgameplay, SaveAfterAFailedLoadLeavesUnreadListsAlone)
{
    PageFixture fixture;
    fixture.CutPrefs(152); // stops at 152: neither list is read
    auto page = fixture.Show<Tfgameplay>();
    // Forgets the error of the load, so that Silent below judges the save.
    fixture.boxes->Clear();
    Save(*page);
    EXPECT_TRUE(fixture.boxes->Silent());
    const std::string after = fixture.PrefsBytes();
    // 80 and the switches and spins are written; 228 and 72, never read and showing no item, are not.
    EXPECT_EQ(after.size(), 156u);
    EXPECT_EQ(test::Int32At(after, 80), 2);
    // The spin edit was never loaded, so its design value 100 is saved. Its four bytes take the
    // file from 152 to 156.
    EXPECT_EQ(test::Int32At(after, 152), 100);
    // Offset 72 exists in the file, so writing a position of -1 there would show up as a
    // difference from the synthetic value.
    EXPECT_EQ(test::Int32At(after, 72), test::SyntheticPrefs(test::TMode::SinglePlayer, 72));
}

// Checks first what must not open the window, then what must, so a load counted too early would be
// noticed.
TEST(Tfgameplay, TailGunnerLabelsOpenTheGunnerArcWindowOnADoubleClick)
{
    PageFixture fixture;
    test::FakeWindow gunnerArcs(fixture.services);
    // Set before the page is shown, so the window is in the context by the time a label is
    // clicked.
    fixture.context.gunnerArcWindow = &gunnerArcs;
    auto page = fixture.Show<Tfgameplay>();

    for (const char* name : {"LMDLabel7", "LMDLabel8", "LMDLabel9", "LMDLabel11"}) // GG labels, then TG Noise
        QTest::mouseClick(Control<TLabel>(*page, name), Qt::LeftButton);
    // The three GG labels do not react to a double click either.
    for (const char* name : {"LMDLabel7", "LMDLabel8", "LMDLabel9"})
        QTest::mouseDClick(Control<TLabel>(*page, name), Qt::LeftButton);
    EXPECT_FALSE(gunnerArcs.isVisible());
    EXPECT_EQ(gunnerArcs.loads, 0);

    for (const char* name : {"LMDLabel11", "LMDLabel12", "LMDLabel17"}) {
        SCOPED_TRACE(name);
        // Hidden again for each label, because a window that is already open is not reloaded. This
        // way three double clicks give three loads.
        gunnerArcs.hide();
        QTest::mouseDClick(Control<TLabel>(*page, name), Qt::LeftButton);
        EXPECT_TRUE(gunnerArcs.isVisible());
    }
    EXPECT_EQ(gunnerArcs.loads, 3);
    QTest::mouseDClick(Control<TLabel>(*page, "LMDLabel12"), Qt::LeftButton); // already open: no reload
    EXPECT_EQ(gunnerArcs.loads, 3);

    // The cursor does not mark the labels that react: all three open the window, yet just this one
    // has the cross.
    EXPECT_EQ(Control<TLabel>(*page, "LMDLabel17")->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(Control<TLabel>(*page, "LMDLabel11")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Control<TLabel>(*page, "LMDLabel12")->cursor().shape(), Qt::ArrowCursor);
}

// Uses the real window instead of a fake one, to show that it loads its own state while the page
// beneath keeps its edits.
TEST(Tfgameplay, MapIconButtonShowsTheMapIconWindowAndKeepsUnsavedChanges)
{
    PageFixture fixture;
    TForm8 mapIcons(fixture.context);
    // The context has to hold the window before the button is clicked, and mapIcons has to outlive
    // that click.
    fixture.context.mapIconWindow = &mapIcons;
    auto page = fixture.Show<Tfgameplay>();
    const std::string before = fixture.PrefsBytes();

    auto* enemyAi = Control<TSpinEdit>(*page, "LMDSpinEdit1");
    // A value that is never saved. It must survive the opening of the other window and must not
    // reach the file.
    enemyAi->SetValue(321);
    QTest::mouseClick(Control<TButton>(*page, "LMDButton2"), Qt::LeftButton);

    EXPECT_TRUE(mapIcons.isVisible());
    EXPECT_EQ(mapIcons.CurrentMask(), synthetic::SyntheticMapIconMask(false)); // loaded on show
    EXPECT_EQ(enemyAi->Value(), 321);
    // Opening the window neither saves the page nor writes anything of its own.
    EXPECT_EQ(fixture.PrefsBytes(), before); // nothing saved
    EXPECT_TRUE(fixture.boxes->Silent());
}

TEST(Tfgameplay, FillsThePageHostAndScalesItsControls)
{
    PageFixture fixture;
    // 1.25 times 800 x 600, which leads to the same button rectangle as on the Fly Now page.
    fixture.hostSize = QSize(1000, 750);
    auto page = fixture.Show<Tfgameplay>();
    EXPECT_EQ(page->size(), QSize(1000, 750));
    EXPECT_EQ(Control<TButton>(*page, "LMDButton1")->geometry(), QRect(750, 650, 191, 61));
}

// The columns of a field's picture that hold some of its text's ink.
std::vector<bool> InkColumns(const QImage& image)
{
    // Takes the bottom right pixel as the background, so the picture must not have text in that
    // corner.
    const QRgb background = image.pixel(image.width() - 1, image.height() - 1);
    // A column counts as soon as one pixel differs from the background by more than 80 of 255 grey
    // levels, which leaves out faint smoothed edges.
    std::vector<bool> ink(static_cast<std::size_t>(image.width()));
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (std::abs(qGray(image.pixel(x, y)) - qGray(background)) > 80)
                ink[static_cast<std::size_t>(x)] = true;
    return ink;
}

// On a small page (the panel at 200 % on a 1920 x 1080 screen) a list's text is wider than
// its field: the field shows the text's first letters, as a plain field holding it does.
TEST(Tfgameplay, ATextWiderThanItsListShowsItsStart)
{
    PageFixture fixture;
    // Small enough that the scaled fields are narrower than their texts.
    fixture.hostSize = QSize(330, 248);
    auto page = fixture.Show<Tfgameplay>();
    for (const char* name : {"LMDComboBox1", "LMDComboBox2"}) {
        QLineEdit* shown = Control<TComboBox>(*page, name)->lineEdit();
        // The condition the test rests on: a text that fits would show its start in any case.
        ASSERT_GT(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width()) << name << " fits";
        // The reference picture: an ordinary edit with the same font, colours, margins and size,
        // so that the scroll position is the main thing left to differ.
        QLineEdit plain;
        plain.setFrame(false);
        plain.setFont(shown->font());
        plain.setPalette(shown->palette());
        plain.setTextMargins(shown->textMargins());
        plain.setFixedSize(shown->size());
        plain.setText(shown->text());
        // setText leaves the cursor at the end, which scrolls a long text to its last letters.
        // Moving it to 0 brings the start into view.
        plain.setCursorPosition(0);
        // This edit is never shown, so its style has to be applied by hand before the picture is
        // taken.
        plain.ensurePolished();
        // Without the cursor, which blinks.
        shown->setReadOnly(true);
        plain.setReadOnly(true);
        const std::vector<bool> inList = InkColumns(shown->grab().toImage());
        const std::vector<bool> inPlain = InkColumns(plain.grab().toImage());
        // The loop below uses one index for both, so pictures of different widths must stop the
        // test.
        ASSERT_EQ(inList.size(), inPlain.size());
        int differ = 0;
        // Counts the columns with ink in just one of the pictures. Two may differ through small
        // drawing differences; a text scrolled elsewhere would put its letters in other columns
        // and exceed that.
        for (std::size_t x = 0; x < inList.size(); ++x)
            differ += inList[x] != inPlain[x];
        EXPECT_LE(differ, 2) << name << ": not the first letters of " << shown->text().toStdString();
    }
}

} // namespace
} // namespace roder
