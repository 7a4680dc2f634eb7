// The map icon window on a synthetic game folder: the 16-bit mask at offset 2, the boxes,
// the change rule on user toggles only, the game's bits 12 to 15, and when it loads.
#include <gtest/gtest.h>

#include <QTest>

#include "PageTestSupport.h"
#include "pages/TForm8.h"
#include "platform/InOutError.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TMemo.h"

namespace roder {
namespace {

using test::Control;
using test::PageFixture;

// Stores the word low byte first: 2053 is 0x0805, so byte 2 becomes 05 and byte 3 becomes 08. The
// file must hold at least four bytes. It is written through the fixture because an earlier load
// leaves it read-only.
void SetMask(const PageFixture& fixture, std::uint16_t word)
{
    std::string bytes = fixture.PrefsBytes();
    bytes[2] = static_cast<char>(word & 0xFF);
    bytes[3] = static_cast<char>(word >> 8);
    fixture.WriteFile(fixture.PrefsName(), bytes);
}

TCheckBox* Box(const QWidget& window, int number)
{
    return Control<TCheckBox>(window, ("LMDCheckBox" + std::to_string(number)).c_str());
}

// The boxes as a mask: box k sets bit k-1.
unsigned Ticked(const QWidget& window)
{
    // Boxes 1 and 3 ticked give 1 | 4 = 5.
    unsigned mask = 0;
    for (int k = 1; k <= TForm8::BoxCount; ++k)
        if (Box(window, k)->isChecked())
            mask |= 1u << (k - 1);
    return mask;
}

// The window is built from the fixture's context, so the fixture is declared first; it is then
// also destroyed last.
struct TMapIconFixture : ::testing::Test {
    TForm8& Open()
    {
        // Loads only if the window was hidden, so a test that wants a fresh load closes the window
        // first.
        window.Open();
        return window;
    }
    void Save() { QTest::mouseClick(Control<TButton>(window, "LMDButton1"), Qt::LeftButton); }

    PageFixture fixture;
    TForm8 window{fixture.context};
};

TEST_F(TMapIconFixture, LoadSetsTheBoxesFromBits0To11AndKeepsTheWordAsTheMask)
{
    // The upper four bits have no box: 0xF005 ticks just boxes 1 and 3, and 0x1000 ticks none, yet
    // the mask and the hidden label keep the full word.
    const struct {
        std::uint16_t word;
        unsigned ticked;
    } rows[] = {
        {0, 0}, {4095, 4095}, {5, 5}, {2048, 2048}, {0x0A5B, 0x0A5B}, {0xF005, 5}, {0xFFFF, 4095}, {0x1000, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "word " << row.word);
        SetMask(fixture, row.word);
        Open();
        EXPECT_EQ(Ticked(window), row.ticked);
        EXPECT_EQ(Control<TLabel>(window, "sl1")->text().toStdString(), std::to_string(row.word));
        EXPECT_EQ(window.CurrentMask(), row.word);
        EXPECT_TRUE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
        // Without the close the next row's Open would find the window visible and not read the new
        // word.
        window.close();
    }
    EXPECT_TRUE(fixture.boxes->Silent());
}

TEST_F(TMapIconFixture, UserTogglesRebuildTheMaskAndTheSaveWritesIt)
{
    // Box 12 is bit 11, so a tick on 5 gives 5 + 2048 = 2053. Boxes 7 and 12 taken off 4095 remove
    // 64 and 2048. On 0x8FFF box 1 clears bit 0 and leaves bit 15 set.
    const struct {
        std::uint16_t word;
        std::vector<int> clicks; // box numbers, in order
        std::uint16_t mask;
    } rows[] = {
        {5, {12}, 2053},   // Towns
        {5, {1, 1}, 5},    // German Airfields off and on again
        {5, {}, 5},        // saved untouched: the word read
        {0, {1, 2, 3}, 7}, //
        {4095, {7, 12}, 4095 - 64 - 2048},
        {0xF005, {12}, 0xF805}, // the game's bits stay through a toggle...
        {0xF005, {}, 0xF005},   // ...and without one
        {0x8FFF, {1}, 0x8FFE},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "word " << row.word);
        SetMask(fixture, row.word);
        // Taken after SetMask, so the later comparison shows just what the window itself changed.
        const std::string before = fixture.PrefsBytes();
        Open();
        for (int box : row.clicks)
            QTest::mouseClick(Box(window, box), Qt::LeftButton);
        EXPECT_EQ(window.CurrentMask(), row.mask);
        Save();

        const std::string after = fixture.PrefsBytes();
        // The cast is needed where char is signed: a high byte of 0xF8 would otherwise compare as
        // a negative number.
        EXPECT_EQ(static_cast<unsigned char>(after[2]), row.mask & 0xFF);
        EXPECT_EQ(static_cast<unsigned char>(after[3]), row.mask >> 8);
        EXPECT_TRUE(test::OnlyChangedWithin(before, after, {{2, 2}})); // bytes 0, 1 and 4 on as they were
        EXPECT_TRUE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
        window.close();
    }
    EXPECT_TRUE(fixture.boxes->Silent());
}

TEST_F(TMapIconFixture, TownsTickedOnAStoredFiveWritesBytes05And08)
{
    SetMask(fixture, 5);
    Open();
    EXPECT_EQ(Ticked(window), 5u);
    QTest::mouseClick(Box(window, 12), Qt::LeftButton);
    EXPECT_EQ(Control<TLabel>(window, "sl1")->text(), QStringLiteral("2053"));
    Save();
    // 2053 is 8 * 256 + 5, stored low byte first.
    EXPECT_EQ(fixture.PrefsBytes().substr(2, 2), std::string("\x05\x08", 2));
}

TEST_F(TMapIconFixture, LoadsOnlyWhenGoingFromHiddenToVisible)
{
    SetMask(fixture, 5);
    Open();
    SetMask(fixture, 4095);
    Open(); // already visible: brought to the front, not reloaded
    EXPECT_EQ(Ticked(window), 5u);
    EXPECT_EQ(window.CurrentMask(), 5);

    // Makes the boxes differ from both stored words, so the reload has something to overwrite.
    QTest::mouseClick(Box(window, 2), Qt::LeftButton); // an unsaved toggle, lost on the next load
    window.close();
    EXPECT_FALSE(window.isVisible());
    Open();
    EXPECT_EQ(Ticked(window), 4095u);
    EXPECT_EQ(window.CurrentMask(), 4095);
}

TEST_F(TMapIconFixture, ShortFileLeavesBoxesAndMaskAsTheyWere)
{
    // Before any load every box is ticked, and the mask agrees with them.
    fixture.CutPrefs(3);
    // Three bytes hold only the first half of the word at offset 2, so the read runs past the end.
    Open();
    ASSERT_EQ(fixture.boxes->errors.size(), 1);
    EXPECT_EQ(fixture.boxes->errors[0].toStdString(), InOutErrorText(ioerr::ReadBeyondEnd));
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Ticked(window), 4095u);
    EXPECT_EQ(window.CurrentMask(), 4095);
    // Only a load that succeeds leaves the file read-only.
    EXPECT_FALSE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
    window.close();

    // After a good load, a failed one keeps what that load showed.
    fixture.WriteFile(fixture.PrefsName(), synthetic::SyntheticPrefsBytes(false));
    // The whole file had to be put back first, because SetMask writes byte 3, which the cut file
    // lacks.
    SetMask(fixture, 5);
    Open();
    window.close();
    fixture.CutPrefs(2);
    // Drops the error of the first short load, so that the count below is of the second alone.
    fixture.boxes->Clear();
    Open();
    EXPECT_EQ(fixture.boxes->errors.size(), 1);
    EXPECT_EQ(Ticked(window), 5u);
    EXPECT_EQ(window.CurrentMask(), 5);
}

TEST(TForm8, UsesWhicheverPrefsFileTheModeNames)
{
    PageFixture fixture(test::TMode::MultiPlayer);
    const std::string singleBefore = fixture.folder.Read(synthetic::SinglePrefsName);
    TForm8 window(fixture.context);
    window.Open();
    EXPECT_EQ(window.CurrentMask(), synthetic::SyntheticMapIconMask(true));
    QTest::mouseClick(Box(window, 1), Qt::LeftButton);
    QTest::mouseClick(Control<TButton>(window, "LMDButton1"), Qt::LeftButton);
    // Box 1 is bit 0, so unticking it lowers the word by exactly 1. This relies on the synthetic
    // multiplayer mask having that bit set.
    EXPECT_EQ(test::UInt16At(fixture.PrefsBytes(), 2), synthetic::SyntheticMapIconMask(true) - 1);
    EXPECT_EQ(fixture.folder.Read(synthetic::SinglePrefsName), singleBefore);
}

TEST_F(TMapIconFixture, IsASeparateFixedWindowWithItsNoteAndHiddenMask)
{
    Open();
    EXPECT_TRUE(window.isWindow());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Form8"));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    // Checked while the window is open, since a label in a closed window would count as not
    // visible anyway.
    EXPECT_FALSE(Control<TLabel>(window, "sl1")->isVisible());
    const TMemo* note = Control<TMemo>(window, "LMDMemo1");
    EXPECT_TRUE(note->isReadOnly());
    EXPECT_EQ(note->toPlainText(),
              QStringLiteral("Checking a box will make the Icons of that type show on the mission map."));
    EXPECT_EQ(Control<TButton>(window, "LMDButton1")->toolTip(), QStringLiteral("Press to save Map Icon Settings."));
    EXPECT_EQ(Box(window, 12)->accessibleName(), QStringLiteral("Towns"));
}

} // namespace
} // namespace roder
