// The gunner arc window on a synthetic baron.exe.
#include <QApplication>
#include <QFocusEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <vector>

#include "PatchWindowFixture.h"
#include "patchwindows/TForm6.h"
#include "support/FileChecks.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TFloatSpinEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/layout/TProportionalScaler.h"

namespace roder::test {
namespace {

// The 11 fields, offsets ascending; the 8 bytes after 1484492 and after 1484516 are no field.
constexpr std::array<std::uint32_t, 11> Offsets = {1484472, 1484476, 1484480, 1484484, 1484488, 1484492,
                                                   1484504, 1484508, 1484512, 1484516, 1484528};

std::vector<ByteRange> FieldBytes()
{
    std::vector<ByteRange> ranges;
    for (std::uint32_t offset : Offsets)
        ranges.push_back({offset, 4});
    return ranges;
}

class TForm6Test : public PatchWindowTest<TForm6> {
protected:
    TForm6& Shown()
    {
        Window().Open();
        return Window();
    }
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
    EXPECT_EQ(Spin(1)->text(), "500");
    for (int n = 2; n <= 11; ++n)
        EXPECT_EQ(Spin(n)->text(), "0") << n;
}

TEST_F(TForm6Test, ControlsAreNamedByGroupAndLabel)
{
    const std::vector<std::pair<int, const char*>> names = {
        {1, "Engaging Range"},           {2, "Rear Mount Min Elevation"}, {5, "Rear Mount Max Azimuth"},
        {6, "Rear Mount Mask Altitude"}, {9, "Front Mount Max Azimuth"},  {11, "Tunnel Mount Min Elevation"}};
    for (const auto& [number, name] : names)
        EXPECT_EQ(Spin(number)->accessibleName(), name);
    EXPECT_EQ(Spin(11)->toolTip(), Spin(2)->toolTip());
    EXPECT_EQ(Spin(10)->toolTip(), Spin(6)->toolTip());
    EXPECT_EQ(Spin(1)->toolTip(), "Range gunners will open fire at.");
}

struct ControlCase {
    int number; // LMDExtSpinEdit<number>
    double minimum, maximum, step, largeStep;
    const char* hint;
    QRect place;
};

TEST_F(TForm6Test, EveryControlHasItsRangeStepsHintAndPlace)
{
    const char* minElevation = "Lowest angle in degrees the gun can vertically elevate. 0 degrees being inline to "
                               "fuselage.";
    const char* maxElevation = "Highest angle in degrees gun can vertically elevate. 90 degrees being straight up.";
    const char* mask = "Elevation in degrees where the gun interferes with the rudder or nose of the aircraft (based "
                       "on location).";
    const std::vector<ControlCase> controls = {
        {1, 500, 2500, 5, 25, "Range gunners will open fire at.", {448, 56, 97, 25}},
        {2, -180, 360, 1, 10, minElevation, {187, 145, 81, 25}},
        {3, -180, 360, 1, 10, maxElevation, {184, 209, 81, 25}},
        {4,
         -180,
         360,
         1,
         10,
         "Start of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft.",
         {184, 273, 81, 25}},
        {5,
         -180,
         360,
         1,
         10,
         "End of rotation arc. 0 degrees being at the nose and 180 degrees at the tail of the aircraft.",
         {184, 337, 81, 25}},
        {6, -180, 360, 1, 10, mask, {184, 401, 81, 25}},
        {7, -180, 360, 1, 10, minElevation, {632, 145, 81, 25}},
        {8, -180, 360, 1, 10, maxElevation, {632, 201, 81, 25}},
        {9,
         -180,
         360,
         1,
         10,
         "End of rotation arc. 0 degrees at the nose (default start of arc) and 180 degrees at the tail of the "
         "aircraft.",
         {632, 257, 81, 25}},
        {10, -180, 360, 1, 10, mask, {632, 313, 81, 25}},
        {11, -180, 360, 1, 10, minElevation, {632, 400, 81, 25}},
    };
    Window().Scaler()->RescaleFor(TProportionalScaler::DesignScreen);
    for (const ControlCase& c : controls) {
        SCOPED_TRACE(c.number);
        TFloatSpinEdit* spin = Spin(c.number);
        EXPECT_EQ(spin->MinValue(), c.minimum);
        EXPECT_EQ(spin->MaxValue(), c.maximum);
        EXPECT_EQ(spin->SmallStep(), c.step);
        EXPECT_EQ(spin->LargeStep(), c.largeStep);
        EXPECT_EQ(spin->toolTip(), c.hint);
        EXPECT_EQ(spin->geometry(), c.place);
    }
    // Labels grow to hold their text by however wide the system draws it, so a label keeps
    // its design corner, and the centred title its design centre; the page layout test
    // checks that the text fits and covers no control.
    const std::vector<std::pair<const char*, QPoint>> labels = {
        {"LMDSimpleLabel1", {256, 56}},   {"LMDSimpleLabel2", {96, 112}},   {"LMDSimpleLabel3", {544, 112}},
        {"LMDSimpleLabel4", {544, 368}},  {"LMDSimpleLabel5", {40, 144}},   {"LMDSimpleLabel9", {40, 400}},
        {"LMDSimpleLabel10", {488, 144}}, {"LMDSimpleLabel13", {488, 312}}, {"LMDSimpleLabel14", {488, 400}},
    };
    for (const auto& [name, at] : labels)
        EXPECT_EQ(Window().findChild<TLabel*>(QString::fromLatin1(name))->pos(), at) << name;
    const TLabel* title = Window().findChild<TLabel*>(QStringLiteral("LMDLabel22"));
    ASSERT_TRUE(title->alignment() & Qt::AlignHCenter);
    const QPoint titleCentre = QRect(280, 2, 265, 36).center();
    EXPECT_LE((title->geometry().center() - titleCentre).manhattanLength(), 1) << title->geometry().x();
    EXPECT_GE(title->width(), 265);
    const std::vector<std::pair<const char*, QRect>> others = {
        {"LMDMemo1", {24, 472, 321, 89}},          {"LMDButton2", {384, 520, 177, 49}},
        {"LMDButton1", {600, 520, 169, 49}},       {"RearMountFrame", {24, 104, 273, 345}},
        {"FrontMountFrame", {472, 104, 273, 249}}, {"TunnelMountFrame", {472, 360, 273, 89}},
    };
    for (const auto& [name, place] : others)
        EXPECT_EQ(Window().findChild<QWidget*>(QString::fromLatin1(name))->geometry(), place) << name;
}

constexpr float Infinity = std::numeric_limits<float>::infinity();

struct ClampCase {
    int control;
    std::uint32_t offset;
    float stored;
    const char* shown;
    float written;
};

TEST_F(TForm6Test, LoadClampsAndRoundsAndSaveWritesWhatIsShown)
{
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
    for (const auto& file : files) {
        for (const ClampCase& c : file)
            fixture.PutExeFloat(c.offset, c.stored);
        Window().hide();
        Shown();
        for (const ClampCase& c : file)
            EXPECT_EQ(Spin(c.control)->text(), c.shown) << "stored " << c.stored;
        const std::string before = fixture.Exe();
        Click("LMDButton1");
        const std::string after = fixture.Exe();
        EXPECT_TRUE(OnlyChangedWithin(before, after, FieldBytes()));
        for (const ClampCase& c : file)
            EXPECT_EQ(FloatAt(after, c.offset), c.written) << "stored " << c.stored;
    }
    EXPECT_TRUE(fixture.boxes->errors.isEmpty()) << fixture.boxes->errors.join("; ").toStdString();
}

TEST_F(TForm6Test, SavingTwiceWritesTheSameFortyFourBytes)
{
    for (std::size_t i = 0; i < Offsets.size(); ++i)
        fixture.PutExeFloat(Offsets[i], static_cast<float>(i * 7 + 1) + (i == 0 ? 600 : 0));
    Shown();
    const std::string before = fixture.Exe();
    Click("LMDButton1");
    const std::string once = fixture.Exe();
    Click("LMDButton1");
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
    EXPECT_EQ(Spin(1)->text(), "2500");
    Click("LMDButton1");
    EXPECT_EQ(fixture.ExeFloat(1484472), 2500);
}

TEST_F(TForm6Test, DefaultsAreShownAsWrittenAndSavedAtOnce)
{
    for (std::uint32_t offset : Offsets)
        fixture.PutExeFloat(offset, offset == 1484472 ? 2000 : 33);
    Shown();
    const std::string before = fixture.Exe();
    Click("LMDButton2");
    const std::string after = fixture.Exe();

    const std::array<const char*, 11> texts = {"1250.0", "-20.0", "75.0",  "110.0", "200.0", "-15.0",
                                               "-60.0",  "80.0",  "100.0", "-20.0", "-45.0"};
    const std::array<float, 11> values = {1250, -20, 75, 110, 200, -15, -60, 80, 100, -20, -45};
    for (int i = 0; i < 11; ++i) {
        EXPECT_EQ(Spin(i + 1)->text(), texts[i]);
        EXPECT_EQ(FloatAt(after, Offsets[i]), values[i]) << "offset " << Offsets[i];
    }
    EXPECT_TRUE(OnlyChangedWithin(before, after, FieldBytes()));
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm6Test, ReopeningReloadsAndDiscardsUnsavedValues)
{
    Shown();
    Spin(3)->SetValue(12);
    Window().close();
    Shown();
    EXPECT_EQ(Spin(3)->text(), "75");
}

TEST_F(TForm6Test, AnotherBuildIsNeitherReadNorWritten)
{
    fixture.BreakBuildCheck();
    fixture.PutExeFloat(1484480, 33);
    const std::string before = fixture.Exe();
    Shown();
    EXPECT_EQ(Spin(1)->text(), "500"); // nothing read
    EXPECT_EQ(Spin(3)->text(), "0");
    Click("LMDButton1");
    Click("LMDButton2");
    EXPECT_EQ(fixture.boxes->informations, QStringList(3, QStringLiteral("Can not access secret info! Sorry.")));
    EXPECT_EQ(Spin(1)->text(), "500"); // the defaults are not put in either
    EXPECT_EQ(fixture.Exe(), before);
    EXPECT_TRUE(fixture.boxes->errors.isEmpty());
}

TEST_F(TForm6Test, FileErrorsAreShown)
{
    Shown();
    {
        PermissionsGuard guard(fixture.folder.Path(ExeName));
        ASSERT_TRUE(guard.MakeReadOnly());
        const std::string before = fixture.Exe();
        Click("LMDButton1");
        Click("LMDButton2");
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
    EXPECT_FALSE(fixture.folder.Exists(ExeName));
}

} // namespace
} // namespace roder::test
