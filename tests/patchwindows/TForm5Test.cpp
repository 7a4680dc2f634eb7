// The mission distribution window on a synthetic baron.exe.
#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <array>
#include <set>

#include "PatchWindowFixture.h"
#include "patchwindows/TForm5.h"
#include "support/FileChecks.h"
#include "support/LoweredFpuPrecision.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TEdit.h"

namespace roder::test {
namespace {

// 14 entries of two floats, the German value and then the Allied one: 14 * 8 = 112 bytes.
constexpr std::uint32_t TableOffset = 1580112;
constexpr std::size_t TableBytes = 112;
const QColor Green(0, 128, 0);
const QColor Red(255, 0, 0);

// The edits of an entry, numbered down the left block (entries 0-6) and then the right one.
int GermanEdit(int entry)
{
    // A row on screen has four edits: German and Allies of the left block, then the same of the
    // right one. Entry 2 gives 4 * 2 + 1 = 9, entry 7 gives 3 and entry 13 gives 4 * 6 + 3 = 27.
    return entry < 7 ? 4 * entry + 1 : 4 * (entry - 7) + 3;
}
// With the German numbers this covers 1 to 28 once each: entry 6 has 25 and 26, entry 13 has 27
// and 28.
int AlliesEdit(int entry)
{
    return GermanEdit(entry) + 1;
}
// Goes by the entry, not by the edit's number: entry 7 stands at 1580112 + 56 although its edit is
// 3. The Allied value follows 4 bytes later.
std::uint32_t GermanOffset(int entry)
{
    return TableOffset + 8 * static_cast<std::uint32_t>(entry);
}

// The base makes the window without opening it, and the file is read on Open. So a test first puts
// its values into the file, then calls Shown, and reads or types in the edits after that.
class TForm5Test : public PatchWindowTest<TForm5> {
protected:
    // Opening loads the file, and the decimal point has to be set before that. To load again, the
    // tests hide or close the window first; it stays the same object.
    TForm5& Shown()
    {
        Window().SetDecimalPoint(QStringLiteral("."));
        Window().Open();
        return Window();
    }
    // 1 to 28 are the values, 29 is the German total and 30 the Allied one.
    TEdit* Edit(int number) { return Window().findChild<TEdit*>(QStringLiteral("LMDEdit%1").arg(number)); }
    TButton* SaveButton() { return Window().findChild<TButton*>(QStringLiteral("LMDButton1")); }
    // German values for all 14 entries in one go (Allied values keep the synthetic ones).
    void PutGerman(const std::array<float, 14>& values)
    {
        for (int e = 0; e < 14; ++e)
            fixture.PutExeFloat(GermanOffset(e), values[e]);
    }
    void Retype(int number, const QString& text)
    {
        // With the old text selected the first key replaces it, so the edit is never left empty,
        // which would bring up an error box. Each further key runs the totals rule on the text so
        // far.
        Edit(number)->selectAll();
        QTest::keyClicks(Edit(number), text);
    }
};

TEST_F(TForm5Test, BeforeTheFirstLoad)
{
    // The window is made but not opened, so the texts below are its own starting values and
    // nothing from the file.
    TForm5& window = Window();
    EXPECT_EQ(window.windowTitle(), "Super Secret Settings...shhhh!");
    EXPECT_EQ(window.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint), Qt::WindowFlags());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowCloseButtonHint);
    for (int n = 1; n <= 28; ++n)
        EXPECT_EQ(Edit(n)->text(), "0") << n;
    EXPECT_EQ(Edit(29)->text(), "0.0");
    EXPECT_EQ(Edit(30)->text(), "0.0");
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_EQ(SaveButton()->toolTip(), "Press to save Super Secret Settings.");
    const QStringList note = window.findChild<QLabel*>(QStringLiteral("LMDStaticText3"))->text().split('\n');
    ASSERT_EQ(note.size(), 4);
    EXPECT_EQ(note[2], "Using this can corrupt your baron.exe "); // the blank stays
    EXPECT_EQ(note[3], "on a non-English version.");
}

TEST_F(TForm5Test, EachEntryLoadsIntoItsEditsAndOnlyFourRowsAreLocked)
{
    // The 28 values all differ, German 1 to 14 and Allied 101 to 114, so two swapped entries or
    // sides would show.
    for (int e = 0; e < 14; ++e) {
        fixture.PutExeFloat(GermanOffset(e), static_cast<float>(e + 1));
        fixture.PutExeFloat(GermanOffset(e) + 4, static_cast<float>(e + 101));
    }
    Shown();
    // Entries, not edit numbers: these are the edits 1, 2, 5, 6, 13, 14, 27 and 28.
    const std::set<int> locked = {0, 1, 3, 13}; // Bomb, Recon, Arty Spotting, Lone Wolf
    const char* types[14] = {
        "Bomb",           "Recon",           "Attack",           "Arty Spotting",   "CAP",
        "Barrage",        "Balloon Attack",  "Escort",           "Balloon Defense", "Support Defense",
        "Support Attack", "Support Barrage", "Offensive Patrol", "Lone Wolf"};
    for (int e = 0; e < 14; ++e) {
        TEdit* german = Edit(GermanEdit(e));
        TEdit* allies = Edit(AlliesEdit(e));
        EXPECT_EQ(german->text(), QStringLiteral("%1.00").arg(e + 1)) << "entry " << e;
        EXPECT_EQ(allies->text(), QStringLiteral("%1.00").arg(e + 101)) << "entry " << e;
        EXPECT_EQ(german->isEnabled(), !locked.count(e)) << "entry " << e;
        EXPECT_EQ(allies->isEnabled(), !locked.count(e)) << "entry " << e;
        EXPECT_EQ(german->accessibleName(), QString::fromLatin1(types[e]) + " German");
        EXPECT_EQ(allies->accessibleName(), QString::fromLatin1(types[e]) + " Allies");
    }
    EXPECT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join("; ").toStdString();
}

struct TotalsCase {
    const char* name;
    std::array<float, 14> german;
    const char* total;
    bool green;
};

TEST_F(TForm5Test, TotalsAreGreenAndSaveEnabledOnlyAtExactlyHundred)
{
    // The thirds are not exact in binary, yet their sum must count as 100 once it is rounded to
    // single precision. The Allied side is the same in each case, so the German total alone
    // decides about Save.
    const std::vector<TotalsCase> cases = {
        {"synthetic", {10, 10, 5, 5, 10, 5, 5, 10, 10, 5, 5, 10, 5, 5}, "100.00", true},
        {"one more", {10, 10, 6, 5, 10, 5, 5, 10, 10, 5, 5, 10, 5, 5}, "101.00", false},
        {"thirds", {0, 0, 33.33f, 0, 33.33f, 33.34f, 0, 0, 0, 0, 0, 0, 0, 0}, "100.00", true},
    };
    for (const TotalsCase& c : cases) {
        SCOPED_TRACE(c.name);
        PutGerman(c.german);
        // The window still shows the case before; hiding it lets Shown open and load it again.
        Window().hide();
        Shown();
        EXPECT_EQ(Edit(29)->text(), c.total);
        EXPECT_EQ(TextColor(Edit(29)), c.green ? Green : Red);
        EXPECT_EQ(Edit(30)->text(), "100.00");
        EXPECT_EQ(TextColor(Edit(30)), Green);
        EXPECT_EQ(SaveButton()->isEnabled(), c.green);
    }
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm5Test, TypingRunsTheTotalsRule)
{
    Shown();
    // One total off is enough to disable Save, though the Allied one stays green.
    Retype(9, QStringLiteral("6")); // Attack, German: 5 -> 6
    EXPECT_EQ(Edit(29)->text(), "101.00");
    EXPECT_EQ(TextColor(Edit(29)), Red);
    EXPECT_EQ(TextColor(Edit(30)), Green);
    EXPECT_FALSE(SaveButton()->isEnabled());

    Retype(3, QStringLiteral("9")); // Escort, German: 10 -> 9
    EXPECT_EQ(Edit(29)->text(), "100.00");
    EXPECT_EQ(TextColor(Edit(29)), Green);
    EXPECT_TRUE(SaveButton()->isEnabled());
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm5Test, ATotalThatOnlyShowsAsHundredStaysRed)
{
    // A stored 99.996 would load as the text 100.00, which counts as 100: it takes typing.
    PutGerman({0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Shown();
    // Starts enabled, so the red total below comes from the typing and not from the loaded values.
    ASSERT_TRUE(SaveButton()->isEnabled());
    // Takes the 100 away first, which leaves 99.996 as the whole sum. Two decimals show that as
    // 100.00, but the colour goes by the number.
    Retype(17, QStringLiteral("0"));     // CAP
    Retype(9, QStringLiteral("99.996")); // Attack
    EXPECT_EQ(Edit(29)->text(), "100.00");
    EXPECT_EQ(TextColor(Edit(29)), Red);
    EXPECT_FALSE(SaveButton()->isEnabled());
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

#ifdef RODER_TEST_HAS_X87_CONTROL
TEST_F(TForm5Test, TotalsAreAddedInExtendedPrecisionUnderALoweredFpu)
{
    // 100 + 2^-18 is a tie between two single-precision values and rounds to 100;
    // 2^-55 more tips it over. Added in double precision the 2^-55 is lost: green.
    PutGerman({0, 0, 100, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Shown();
    const LoweredFpuPrecision lowered;
    // Set in one go: typed key by key, the text would pass through pieces such as a number ending
    // in E, which are no numbers and bring up the error box.
    Edit(17)->setText(QStringLiteral("3.814697265625E-06")); // CAP: 2^-18
    EXPECT_EQ(TextColor(Edit(29)), Green);
    // At 100 the last place of an extended number is 2^-57, so 2^-55 is kept; in a double it is
    // 2^-46. The sum then rounds up to 100 + 2^-17, the next single value, which still shows as
    // 100.00.
    Edit(21)->setText(QStringLiteral("2.77555756156289135E-17")); // Barrage: 2^-55
    EXPECT_EQ(Edit(29)->text(), "100.00");
    EXPECT_EQ(TextColor(Edit(29)), Red);
    EXPECT_FALSE(SaveButton()->isEnabled());
    // The addition must hand back the control word it found, or the caller would go on calculating
    // at another precision.
    EXPECT_EQ(FpuControlWord(), lowered.Lowered());
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}
#endif

TEST_F(TForm5Test, ATextThatIsNoNumberKeepsTheTotalsAsTheyWere)
{
    Shown();
    // Moves the total away from 100 first. If the empty text counted as 0 the total would become
    // 94, and if the value were reloaded 100, so a total still at 101 proves that nothing was
    // added up.
    Retype(10, QStringLiteral("7")); // Attack, Allies: 6 -> 7
    ASSERT_EQ(Edit(30)->text(), "101.00");
    Edit(10)->clear();
    EXPECT_EQ(fixture.boxes->errors, QStringList{"'' is not a valid floating point value"});
    EXPECT_EQ(Edit(30)->text(), "101.00");
    EXPECT_EQ(TextColor(Edit(30)), Red);
    QTest::keyClicks(Edit(10), QStringLiteral("x"));
    // The message about the empty text is still in the list, hence the last one.
    EXPECT_EQ(fixture.boxes->errors.last(), "'x' is not a valid floating point value");
    EXPECT_EQ(Edit(30)->text(), "101.00");
}

TEST_F(TForm5Test, SaveWritesAllTwentyEightValuesAndNothingElse)
{
    // Three locked German values whose texts add up to 100 only as shown.
    PutGerman({33.333f, 33.333f, 0, 33.336f, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    Shown();
    ASSERT_EQ(Edit(1)->text(), "33.33");
    ASSERT_TRUE(SaveButton()->isEnabled());
    Retype(18, QStringLiteral("9")); // CAP, Allies: 10 -> 9
    Retype(4, QStringLiteral("11")); // Escort, Allies: 10 -> 11
    // Read after the typing, so the click is the only thing between the two states compared.
    const std::string before = fixture.Exe();
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    const std::string after = fixture.Exe();

    EXPECT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join("; ").toStdString();
    EXPECT_TRUE(OnlyChangedWithin(before, after, {{TableOffset, TableBytes}}));
    std::array<float, 28> expected{};
    // Same order as the file: index 2 * e is the German value of entry e and 2 * e + 1 the Allied
    // one. So 6 is Arty Spotting, German, 9 is CAP, Allies, and 15 is Escort, Allies.
    for (std::size_t i = 0; i < 28; ++i)
        expected[i] = synthetic::DefaultMissionTable[i];
    expected[0] = 33.33f; // as shown, not as stored
    expected[2] = 33.33f;
    expected[6] = 33.34f;
    for (int e : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13})
        expected[2 * e] = 0;
    expected[9] = 9;
    expected[15] = 11;
    for (std::size_t i = 0; i < 28; ++i)
        EXPECT_EQ(FloatAt(after, TableOffset + 4 * i), expected[i]) << "value " << i;
    EXPECT_EQ(Edit(29)->text(), "100.00");
    EXPECT_TRUE(SaveButton()->isEnabled());
}

TEST_F(TForm5Test, ATextThatIsNoNumberWritesNothing)
{
    Shown();
    const std::string before = fixture.Exe();
    // Texts before the bad one that differ from the file, so a save that wrote field by
    // field up to the bad text would show.
    Retype(9, QStringLiteral("6"));   // Attack, German: 5 -> 6
    Retype(3, QStringLiteral("9"));   // Escort, German: 10 -> 9
    // The 5 is a number and the x after it makes the text none, so the totals are not added up
    // again and Save stays enabled. The save itself has to find the bad text.
    Retype(26, QStringLiteral("5x")); // Balloon Attack, Allies; the totals stay at 100
    ASSERT_TRUE(SaveButton()->isEnabled());
    // Typing the x has already brought up the same message; cleared, the one expected below is the
    // save's own.
    fixture.boxes->errors.clear();
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.boxes->errors, QStringList{"'5x' is not a valid floating point value"});
    EXPECT_EQ(fixture.Exe(), before);
}

TEST_F(TForm5Test, ReopeningReloadsAndDiscardsUnsavedTexts)
{
    Shown();
    // Leaves the German total at 137, so both the text and the total have to come back from the
    // file.
    Retype(9, QStringLiteral("42"));
    Window().close();
    EXPECT_FALSE(Window().isVisible());
    Shown();
    EXPECT_EQ(Edit(9)->text(), "5.00");
    EXPECT_EQ(Edit(29)->text(), "100.00");
}

TEST_F(TForm5Test, CommaLocaleBothWays)
{
    // Opened without Shown, which would set the point again.
    Window().SetDecimalPoint(QStringLiteral(","));
    Window().Open();
    EXPECT_EQ(Edit(1)->text(), "10,00");
    EXPECT_EQ(Edit(29)->text(), "100,00");
    // 5 + 10 becomes 4.5 + 10.5, so the total holds only if the comma is read as the decimal sign
    // in both texts.
    Retype(9, QStringLiteral("4,5"));
    Retype(17, QStringLiteral("10,5")); // CAP, German
    EXPECT_EQ(Edit(29)->text(), "100,00");
    ASSERT_TRUE(SaveButton()->isEnabled());
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.ExeFloat(GermanOffset(2)), 4.5f);
    EXPECT_EQ(fixture.ExeFloat(GermanOffset(4)), 10.5f);
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm5Test, AnotherBuildIsNeitherReadNorWritten)
{
    // Loaded while the check value still fits, which leaves Save usable. The refusal then shows
    // that the save checks the file again and does not rely on the check made at loading.
    Shown();
    fixture.BreakBuildCheck();
    const std::string broken = fixture.Exe();
    Retype(9, QStringLiteral("6"));
    Retype(3, QStringLiteral("9"));
    ASSERT_TRUE(SaveButton()->isEnabled());
    QTest::mouseClick(SaveButton(), Qt::LeftButton);
    EXPECT_EQ(fixture.boxes->informations, QStringList{"Can not access secret info! Sorry."});
    EXPECT_EQ(fixture.Exe(), broken);

    // A value that would show as 50.00 if it were read. The 6 expected below is the typed text; a
    // loaded one would have two decimals.
    fixture.PutExeFloat(GermanOffset(2), 50);
    Window().hide();
    Shown();
    EXPECT_EQ(fixture.boxes->informations.size(), 2);
    EXPECT_EQ(Edit(9)->text(), "6"); // not reloaded
}

TEST_F(TForm5Test, FileErrorsAreShown)
{
    {
        PermissionsGuard guard(fixture.folder.Path(ExeName));
        ASSERT_TRUE(guard.MakeReadOnly());
        const std::string before = fixture.Exe();
        // Loading is refused too on a read-only file, and the edits keep their starting 0.
        Shown();
        EXPECT_EQ(fixture.boxes->errors, QStringList{"File access denied"});
        EXPECT_EQ(Edit(1)->text(), "0");
        // The window must not lift the protection to get at the file.
        EXPECT_TRUE(IsReadOnly(fixture.folder.Path(ExeName)));
        EXPECT_EQ(fixture.Exe(), before);
    }
    Window().hide();
    fixture.boxes->errors.clear();
    std::filesystem::remove(fixture.folder.Path(ExeName));
    Shown();
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    // Opening must not leave a new, empty file behind.
    EXPECT_FALSE(fixture.folder.Exists(ExeName));
}

} // namespace
} // namespace roder::test
