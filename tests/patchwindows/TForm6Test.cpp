// The gunner arc window on a synthetic baron.exe.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <array>
#include <limits>
#include <tuple>
#include <vector>

#include "PatchWindowFixture.h"
#include "patchwindows/TForm6.h"
#include "support/FileChecks.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TFrame.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder::test {
namespace {

// The 11 fields, offsets ascending; the 8 bytes after 1484492 and after 1484516 are no field.
constexpr std::array<std::uint32_t, 11> Offsets = {1484472, 1484476, 1484480, 1484484, 1484488, 1484492,
                                                   1484504, 1484508, 1484512, 1484516, 1484528};

// Eleven ranges of four bytes instead of one span: the fields take 44 of the 60 bytes from the
// first to the last, and a write into the 16 between them must be found.
std::vector<ByteRange> FieldBytes()
{
    std::vector<ByteRange> ranges;
    for (std::uint32_t offset : Offsets)
        ranges.push_back({offset, 4});
    return ranges;
}

// Values are put into the file first, then Shown loads them into the controls. LMDButton1 saves
// what the controls show, LMDButton2 puts in the defaults and saves them by itself.
class TForm6Test : public PatchWindowTest<TForm6> {
protected:
    TForm6& Shown()
    {
        Window().Open();
        return Window();
    }
    // Control n belongs to Offsets[n - 1], so 7 is the field at 1484504 and 11 the last one, at
    // 1484528.
    TFloatSpinEdit* Spin(int number)
    {
        return Window().findChild<TFloatSpinEdit*>(QStringLiteral("LMDExtSpinEdit%1").arg(number));
    }
    void Click(const char* button)
    {
        QTest::mouseClick(Window().findChild<TButton*>(QString::fromLatin1(button)), Qt::LeftButton);
    }
};

TEST_F(TForm6Test, BeforeTheFirstLoadTheRangeHoldsItsMinimum)
{
    EXPECT_EQ(Window().windowTitle(), "Yep. More Super Secret Stuff");
    EXPECT_TRUE(Window().windowFlags() & Qt::WindowMaximizeButtonHint); // sizable
    // 0 lies outside this control's limits of 500 to 2500, so it starts at the lower one. The
    // others reach from -180 to 360 and can start at 0.
    EXPECT_EQ(Spin(1)->text(), "500");
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(Spin(n)->text(), "0") << n;
}

TEST_F(TForm6Test, ControlsAreNamedByGroupAndLabel)
{
    // The name is the group's name, a blank and the label; the range has no group and takes the
    // label alone. The placement test below takes the names apart by the same rule.
    const std::vector<std::pair<int, const char*>> names = {
        {1, "Engaging Range"},           {2, "Rear Mount Min Elevation"}, {5, "Rear Mount Max Azimuth"},
        {6, "Rear Mount Mask Altitude"}, {9, "Front Mount Max Azimuth"},  {11, "Tunnel Mount Min Elevation"}};
    for (const auto& [number, name] : names)
        EXPECT_EQ(Spin(number)->accessibleName(), name);
    // Both are a Min Elevation, of two different mounts, and share one hint.
    EXPECT_EQ(Spin(11)->toolTip(), Spin(2)->toolTip());
    EXPECT_EQ(Spin(10)->toolTip(), Spin(6)->toolTip());
    EXPECT_EQ(Spin(1)->toolTip(), "Range gunners will open fire at.");
}

// What the player reaches with the keyboard: typing beyond either end and leaving the control
// shows that end, the arrow keys step by the small step and Page Up/Down by the large one, and
// Save writes what is shown into the control's own four bytes.
struct TLimitsCase {
    // The controls that share the limits and steps of this row.
    std::vector<int> numbers; // LMDExtSpinEdit<number>
    double minimum, maximum, step, largeStep;
};

TEST_F(TForm6Test, KeysStepEachControlWithinItsLimitsAndSaveWritesWhatIsShown)
{
    const std::vector<TLimitsCase> cases = {
        {{1}, 500, 2500, 5, 25},
        {{2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, -180, 360, 1, 10},
    };
    Shown();
    auto typeAndLeave = [&](TFloatSpinEdit* spin, const QString& text) {
        spin->setFocus();
        spin->selectAll();
        QTest::keyClicks(spin, text);
        // Sent by hand, since sendEvent delivers at once and does not need the desktop to give the
        // test window the real focus. The text is brought into range on this event.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(spin, &out);
    };
    for (const TLimitsCase& c : cases) {
        for (int number : c.numbers) {
            SCOPED_TRACE(number);
            TFloatSpinEdit* spin = Spin(number);
            // Each end: typed past, the key that would go further, then a large and a small
            // step back (the maximum first, so the minimum's steps are what Save writes).
            const int up = 1, down = -1;
            // For the range: 99999 becomes 2500, Up leaves it there, Page Down gives 2475 and Down
            // 2470. Then -99999 becomes 500 and the steps back end at 530. The other controls go
            // to 349 and then to -169.
            for (const auto& [typed, end, inward] :
                 {std::tuple("99999", c.maximum, down), std::tuple("-99999", c.minimum, up)}) {
                typeAndLeave(spin, QString::fromLatin1(typed));
                EXPECT_EQ(spin->Value(), end);
                // The outward key at the end: it must neither pass the limit nor wrap round to the
                // other one.
                QTest::keyClick(spin, inward == up ? Qt::Key_Down : Qt::Key_Up);
                EXPECT_EQ(spin->Value(), end);
                QTest::keyClick(spin, inward == up ? Qt::Key_PageUp : Qt::Key_PageDown);
                QTest::keyClick(spin, inward == up ? Qt::Key_Up : Qt::Key_Down);
                EXPECT_EQ(spin->Value(), end + inward * (c.largeStep + c.step));
            }
            // The text has to say the same as the value, since the save is compared below with
            // what the steps left.
            EXPECT_EQ(spin->text().toDouble(), spin->Value());
        }
    }
    const std::string before = fixture.Exe();
    Click("LMDButton1");
    const std::string after = fixture.Exe();
    // The last state of each control is two steps above its minimum: 530 for the range, -169 for
    // the rest. Both are exact as floats, so they can be compared for equality.
    for (const TLimitsCase& c : cases)
        for (int number : c.numbers)
            EXPECT_EQ(FloatAt(after, Offsets[static_cast<std::size_t>(number - 1)]), c.minimum + c.largeStep + c.step)
                << number;
    EXPECT_TRUE(OnlyChangedWithin(before, after, FieldBytes()));
}

// At every screen size each control stands in the frame of its group, with the label that
// names it on its left in the same row.
TEST_F(TForm6Test, EachControlStandsInItsGroupBesideItsLabel)
{
    for (QSize screen : {QSize(800, 600), QSize(1024, 768), TProportionalScaler::DesignScreen, QSize(1600, 1200)}) {
        // The geometry is worked out anew for a given screen size, so the test needs neither a
        // screen of that size nor an open window.
        Window().Scaler()->RescaleFor(screen);
        for (int number = 1; number <= 11; ++number) {
            SCOPED_TRACE(testing::Message()
                         << "LMDExtSpinEdit" << number << " on " << screen.width() << "x" << screen.height());
            const TFloatSpinEdit* spin = Spin(number);
            const QString name = spin->accessibleName();
            const QRect place = spin->geometry();
            EXPECT_TRUE(Window().rect().contains(place));
            const TFrame* group = nullptr;
            // The blank after the frame's name makes the match end at a whole word. No frame fits
            // the range, whose group stays null.
            for (const TFrame* frame : Window().findChildren<TFrame*>())
                if (!frame->accessibleName().isEmpty() && name.startsWith(frame->accessibleName() + QLatin1Char(' ')))
                    group = frame;
            if (number == 1) {
                EXPECT_EQ(group, nullptr); // the engaging range stands alone
            } else {
                // ASSERT leaves the test on a null, so the frame can be used in the next check.
                ASSERT_NE(group, nullptr) << name.toStdString();
                EXPECT_TRUE(group->geometry().contains(place)) << name.toStdString();
            }
            const TLabel* beside = nullptr;
            for (const TLabel* label : Window().findChildren<TLabel*>()) {
                const QRect at = label->geometry();
                // A label counts if it ends left of the control and its height takes in the
                // control's middle. Labels further left may share the row, so the one that reaches
                // furthest right wins.
                if (at.right() < place.left() && at.top() <= place.center().y() && at.bottom() >= place.center().y() &&
                    (!beside || at.right() > beside->geometry().right()))
                    beside = label;
            }
            ASSERT_NE(beside, nullptr) << name.toStdString();
            // Cuts off the group and the blank: Rear Mount has 10 characters, so the rest starts
            // at 11 and is Min Elevation.
            const QString named = group ? name.mid(group->accessibleName().size() + 1) : name;
            EXPECT_EQ(beside->text(), named);
        }
    }
}

constexpr float Infinity = std::numeric_limits<float>::infinity();

// One field of a file: what is stored, what the control shows after loading and what Save puts
// back. The offset is spelled out instead of taken from Offsets, so the cases also pin which
// control belongs to which field.
struct ClampCase {
    int control;
    std::uint32_t offset;
    float stored;
    const char* shown;
    float written;
};

TEST_F(TForm6Test, LoadClampsAndRoundsAndSaveWritesWhatIsShown)
{
    // 74.6 goes up to 75, and 12.5 to 13, where rounding to even would give 12. -0.4 must show as
    // 0 without a sign; the check of the written float could not tell, as -0 equals 0.
    const std::vector<std::vector<ClampCase>> files = {
        {{1, 1484472, 400, "500", 500},
         {2, 1484476, 400, "360", 360},
         {3, 1484480, -200, "-180", -180},
         {4, 1484484, 74.6f, "75", 75},
         {9, 1484512, -0.4f, "0", 0},
         {11, 1484528, 12.5f, "13", 13}},
        {{1, 1484472, 3000, "2500", 2500}, {7, 1484504, 359.6f, "360", 360}, {8, 1484508, -180.4f, "-180", -180}},
        // Out of range as far as can be: to the nearest bound. NaN has none, and takes the minimum.
        {{1, 1484472, Infinity, "2500", 2500},
         {2, 1484476, Infinity, "360", 360},
         {3, 1484480, -Infinity, "-180", -180},
         {4, 1484484, std::numeric_limits<float>::quiet_NaN(), "-180", -180}},
    };
    // The files build on one another: a field not named in a case keeps what the save before it
    // left.
    for (const auto& file : files) {
        for (const ClampCase& c : file)
            fixture.PutExeFloat(c.offset, c.stored);
        // Needed from the second file on, so that Shown loads the new values into the window.
        Window().hide();
        Shown();
        for (const ClampCase& c : file)
            EXPECT_EQ(Spin(c.control)->text(), c.shown) << "stored " << c.stored;
        const std::string before = fixture.Exe();
        Click("LMDButton1");
        const std::string after = fixture.Exe();
        // Fields that no case names may change as well, since a save writes all eleven; the bytes
        // around them may not.
        EXPECT_TRUE(OnlyChangedWithin(before, after, FieldBytes()));
        for (const ClampCase& c : file)
            EXPECT_EQ(FloatAt(after, c.offset), c.written) << "stored " << c.stored;
    }
    EXPECT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join("; ").toStdString();
}

TEST_F(TForm6Test, SavingTwiceWritesTheSameFortyFourBytes)
{
    // Gives 601 for the range and 8, 15 up to 71 for the rest. The extra 600 is needed because a
    // plain 1 would be raised to the minimum of 500, and the file would not come back unchanged.
    for (std::size_t i = 0; i < Offsets.size(); ++i)
        fixture.PutExeFloat(Offsets[i], static_cast<float>(i * 7 + 1) + (i == 0 ? 600 : 0));
    Shown();
    const std::string before = fixture.Exe();
    Click("LMDButton1");
    const std::string once = fixture.Exe();
    Click("LMDButton1");
    // A second save finds the same texts and must not shift a value by rounding it again.
    EXPECT_EQ(fixture.Exe(), once);
    EXPECT_EQ(once, before); // whole numbers in range go back as they were
}

TEST_F(TForm6Test, LeavingAControlBringsItsTextIntoRange)
{
    Shown();
    Spin(1)->selectAll();
    QTest::keyClicks(Spin(1), QStringLiteral("5000"));
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(Spin(1), &out);
    // The text itself is corrected on leaving, before any save, so the player sees the value that
    // will be written.
    EXPECT_EQ(Spin(1)->text(), "2500");
    Click("LMDButton1");
    EXPECT_EQ(fixture.ExeFloat(1484472), 2500);
}

TEST_F(TForm6Test, DefaultsAreShownAsWrittenAndSavedAtOnce)
{
    // Neither 2000 nor 33 is among the defaults, so each of the eleven fields has to be rewritten
    // for the test to pass.
    for (std::uint32_t offset : Offsets)
        fixture.PutExeFloat(offset, offset == 1484472 ? 2000 : 33);
    Shown();
    const std::string before = fixture.Exe();
    Click("LMDButton2");
    const std::string after = fixture.Exe();

    // The defaults show one decimal, unlike loaded values, which are whole numbers without one,
    // such as 75.
    const std::array<const char*, 11> texts = {"1250.0", "-20.0", "75.0",  "110.0", "200.0", "-15.0",
                                               "-60.0",  "80.0",  "100.0", "-20.0", "-45.0"};
    const std::array<float, 11> values = {1250, -20, 75, 110, 200, -15, -60, 80, 100, -20, -45};
    for (int i = 0; i < 11; ++i) {
        // The texts and values are listed by control, which is the order of Offsets, so one index
        // serves all three.
        EXPECT_EQ(Spin(i + 1)->text(), texts[i]);
        EXPECT_EQ(FloatAt(after, Offsets[i]), values[i]) << "offset " << Offsets[i];
    }
    EXPECT_TRUE(OnlyChangedWithin(before, after, FieldBytes()));
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm6Test, ReopeningReloadsAndDiscardsUnsavedValues)
{
    Shown();
    // Set but not saved. Closing hides the window and keeps the object, so the 12 would still
    // stand if opening did not load again.
    Spin(3)->SetValue(12);
    Window().close();
    Shown();
    EXPECT_EQ(Spin(3)->text(), "75");
}

TEST_F(TForm6Test, AnotherBuildIsNeitherReadNorWritten)
{
    // Broken before the window is first opened, so even the first load is refused and the controls
    // keep their starting values.
    fixture.BreakBuildCheck();
    // A value that would show in control 3 if the file were read in spite of the check.
    fixture.PutExeFloat(1484480, 33);
    const std::string before = fixture.Exe();
    Shown();
    EXPECT_EQ(Spin(1)->text(), "500"); // nothing read
    EXPECT_EQ(Spin(3)->text(), "0");
    Click("LMDButton1");
    Click("LMDButton2");
    // One message each for the load, the save and the defaults.
    EXPECT_EQ(fixture.boxes->informations, QStringList(3, QStringLiteral("Can not access secret info! Sorry.")));
    EXPECT_EQ(Spin(1)->text(), "500"); // the defaults are not put in either
    EXPECT_EQ(fixture.Exe(), before);
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm6Test, FileErrorsAreShown)
{
    // Loaded while the file can still be opened, so the first two errors below come from the two
    // buttons.
    Shown();
    {
        PermissionsGuard guard(fixture.folder.Path(ExeName));
        ASSERT_TRUE(guard.MakeReadOnly());
        const std::string before = fixture.Exe();
        Click("LMDButton1");
        Click("LMDButton2");
        // The third attempt is a reload; it needs a hidden window and fails like the two saves,
        // one message each.
        Window().hide();
        Shown();
        EXPECT_EQ(fixture.boxes->errors, QStringList(3, QStringLiteral("File access denied")));
        EXPECT_TRUE(IsReadOnly(fixture.folder.Path(ExeName)));
        EXPECT_EQ(fixture.Exe(), before);
    }
    fixture.boxes->errors.clear();
    std::filesystem::remove(fixture.folder.Path(ExeName));
    Click("LMDButton1");
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    // A save must not make a new file that holds nothing but these fields.
    EXPECT_FALSE(fixture.folder.Exists(ExeName));
}

} // namespace
} // namespace roder::test
