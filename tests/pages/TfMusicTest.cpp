// The sound page on a synthetic game folder: the eleven fields, the volume hints, and the
// hidden spot that opens the mission distribution window after the build check.
#include <QTest>

#include "PageTestSupport.h"
#include "pages/TfMusic.h"
#include "patches/TExePatchFile.h"
#include "patchwindows/TForm5.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TEdit.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TPaintBox.h"
#include "widgets/controls/TTrackBar.h"

namespace roder::test {
namespace {

// The fields a save of this page may change. The untouched-save test compares the file before and
// after against these ranges.
const std::vector<ByteRange> kSoundFields = Int32Fields({68, 88, 92, 96, 24, 20, 100, 104, 108, 28, 32});

// Shows the page on construction, which runs its load, so prefs values, cuts and context windows
// have to be set up before one is created. Declare it after the fixture, so that the page is gone
// before the fixture is.
class SoundPage {
public:
    explicit SoundPage(const PageFixture& fixture) : page(fixture.Show<TfMusic>()) {}

    // The type may be a base class: the visibility test asks for QWidget to treat bars, boxes and
    // labels alike.
    template <typename T> T* Get(const char* name) const { return Control<T>(*page, name); }
    TCheckBox* Box(const char* name) const { return Get<TCheckBox>(name); }
    TTrackBar* Bar(const char* name) const { return Get<TTrackBar>(name); }
    void Save() const { QTest::mouseClick(Get<TButton>("LMDButton1"), Qt::LeftButton); }
    void DoubleClickSpot() const { QTest::mouseDClick(Get<TPaintBox>("PaintBox1"), Qt::LeftButton); }

    std::unique_ptr<TfMusic> page;
};

// ---- Stored value, shown state, written value.

struct SoundCase {
    std::uint32_t offset;
    const char* control;
    // Written to the file before the page loads. It may lie outside the field's normal values, to
    // show how the encoding handles that.
    std::int32_t stored;
    int shown; // 1/0 for a box, the position for a bar
    // What the file holds after an untouched save. It differs from the stored value where the
    // encoding normalises it, as when a mute stored as 5 comes back as 1.
    std::int32_t written;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// SoundCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const SoundCase& c, std::ostream* os)
{
    *os << c.control << " stored " << c.stored;
}

class SoundFieldTest : public ::testing::TestWithParam<SoundCase> {};

TEST_P(SoundFieldTest, ShowsAndSavesTheFieldsEncoding)
{
    const SoundCase& c = GetParam();
    PageFixture fixture;
    fixture.SetPrefs(c.offset, c.stored);
    SoundPage sound(fixture);

    // The control's name selects the check: a name starting with LMDCheckBox is read as a box, and
    // the rest are taken to be bars.
    if (QString(c.control).startsWith("LMDCheckBox")) {
        EXPECT_EQ(sound.Box(c.control)->isChecked(), c.shown == 1);
    } else {
        EXPECT_EQ(sound.Bar(c.control)->Position(), c.shown);
        // The hint follows the limited position, not the stored number: 150 shows "100%".
        EXPECT_EQ(sound.Bar(c.control)->toolTip(), QString::number(c.shown) + "%");
    }

    sound.Save();
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join('\n').toStdString();
    EXPECT_EQ(fixture.Prefs(c.offset), c.written);
}

// The switches use different rules, so a value that ticks one box may not tick another. At 68 a
// stored 1 leaves the box clear and is saved as 100; at 100 a 5 ticks and is saved as 1; at 28 a
// 99 does not tick and is saved as 0.
INSTANTIATE_TEST_SUITE_P(Table, SoundFieldTest,
                         ::testing::Values(
                             // Intro switch, inverted: 0 ticks it; saved 0 / 100.
                             SoundCase{68, "LMDCheckBox1", 0, 1, 0}, SoundCase{68, "LMDCheckBox1", 1, 0, 100},
                             SoundCase{68, "LMDCheckBox1", 100, 0, 100},
                             // Volumes, limited to 0..100; the hidden bars too.
                             SoundCase{88, "LMDTrackBar1", 150, 100, 100}, SoundCase{88, "LMDTrackBar1", -4, 0, 0},
                             SoundCase{92, "LMDTrackBar2", 0, 0, 0}, SoundCase{96, "LMDTrackBar3", 75, 75, 75},
                             SoundCase{24, "LMDTrackBar5", 33, 33, 33}, SoundCase{20, "LMDTrackBar4", 101, 100, 100},
                             // Mutes: non-zero ticks, saved 1 / 0.
                             SoundCase{100, "LMDCheckBox4", 5, 1, 1}, SoundCase{100, "LMDCheckBox4", 0, 0, 0},
                             SoundCase{104, "LMDCheckBox5", -1, 1, 1}, SoundCase{108, "LMDCheckBox6", 0, 0, 0},
                             // Hidden digital and MIDI sound: exactly 100 ticks, saved 100 / 0.
                             SoundCase{28, "LMDCheckBox3", 99, 0, 0}, SoundCase{28, "LMDCheckBox3", 100, 1, 100},
                             SoundCase{32, "LMDCheckBox2", 1, 0, 0}, SoundCase{32, "LMDCheckBox2", 100, 1, 100}));

TEST(SoundPageTest, UntouchedSaveRewritesAllElevenFieldsAndNothingElse)
{
    for (TMode mode : {TMode::SinglePlayer, TMode::MultiPlayer}) {
        PageFixture fixture(mode);
        // Values the encodings give back differently, so the rewrite shows in the bytes.
        fixture.SetPrefs({{68, 7}, {24, 140}, {20, -3}, {100, 9}, {28, 99}, {32, 100}});
        const std::string before = fixture.PrefsBytes();
        SoundPage sound(fixture);
        EXPECT_TRUE(IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
        sound.Save();
        EXPECT_TRUE(fixture.boxes->Silent());
        const std::string after = fixture.PrefsBytes();
        EXPECT_TRUE(OnlyChangedWithin(before, after, kSoundFields));
        // 7 is not zero, so the inverted intro box is clear and saves 100. 140 and -3 are limited
        // to 100 and 0, 9 becomes a plain 1, 99 misses the exact 100 and becomes 0, and 100 stays.
        EXPECT_EQ(Int32At(after, 68), 100);
        EXPECT_EQ(Int32At(after, 24), 100);
        EXPECT_EQ(Int32At(after, 20), 0);
        EXPECT_EQ(Int32At(after, 100), 1);
        EXPECT_EQ(Int32At(after, 28), 0);
        EXPECT_EQ(Int32At(after, 32), 100);
        // The other five fields must come back unchanged, which relies on the synthetic values
        // already being in the form the page writes.
        for (std::uint32_t offset : {88u, 92u, 96u, 104u, 108u})
            EXPECT_EQ(Int32At(after, offset), SyntheticPrefs(mode, offset)) << offset;
    }
}

TEST(SoundPageTest, DigitalAndMidiControlsAreHiddenAndDisabledWithTheirLabels)
{
    PageFixture fixture;
    SoundPage sound(fixture);
    for (const char* name : {"LMDTrackBar5", "LMDCheckBox3", "LMDTrackBar4", "LMDCheckBox2", "LMDLabel3", "LMDLabel2",
                             "LMDLabel5", "LMDLabel4"}) {
        QWidget* control = sound.Get<QWidget>(name);
        // isHidden() reports that the control itself was hidden. A false isVisible() could also
        // come from a hidden parent and would prove less.
        EXPECT_TRUE(control->isHidden()) << name;
        EXPECT_FALSE(control->isEnabled()) << name;
    }
    for (const char* name : {"LMDTrackBar1", "LMDTrackBar2", "LMDTrackBar3", "LMDCheckBox1", "LMDCheckBox4"})
        EXPECT_TRUE(sound.Get<QWidget>(name)->isVisible()) << name;
}

TEST(SoundPageTest, MovingAVisibleBarChangesItsHintAtOnce)
{
    PageFixture fixture;
    fixture.SetPrefs(96, 45);
    SoundPage sound(fixture);
    TTrackBar* music = sound.Bar("LMDTrackBar3");
    EXPECT_EQ(music->toolTip(), "45%");
    music->setFocus();
    // Each Left key moves the bar by one, so five of them take 45 to 40.
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(music, Qt::Key_Left);
    EXPECT_EQ(music->Position(), 40);
    EXPECT_EQ(music->toolTip(), "40%");
    // The accessible description has to change along with the hint, or a screen reader would give
    // the old volume.
    EXPECT_EQ(music->accessibleDescription(), "40%");
    EXPECT_EQ(fixture.Prefs(96), 45); // nothing saved yet
}

TEST(SoundPageTest, ShortFileStopsTheLoadInTheFieldOrder)
{
    PageFixture fixture;
    // The zeros at 100, 28 and 32 would clear their boxes if they were read. Those boxes are
    // ticked by design, so a box still ticked below proves its field was not loaded.
    fixture.SetPrefs({{68, 0}, {88, 30}, {92, 20}, {96, 10}, {100, 0}, {28, 0}, {32, 0}});
    fixture.CutPrefs(100); // 68, 88, 92 and 96 fit; 24 and 20 too; 100 is the first that does not
    SoundPage sound(fixture);
    EXPECT_EQ(fixture.boxes->errors, QStringList{"Read beyond end of file"});
    EXPECT_TRUE(sound.Box("LMDCheckBox1")->isChecked());
    EXPECT_EQ(sound.Bar("LMDTrackBar3")->Position(), 10);
    EXPECT_EQ(sound.Bar("LMDTrackBar3")->toolTip(), "10%");
    // Offset 24 comes after 96 but before 100 in load order, so this bar already shows the file's
    // value.
    EXPECT_EQ(sound.Bar("LMDTrackBar5")->Position(), SyntheticPrefs(TMode::SinglePlayer, 24));
    EXPECT_TRUE(sound.Box("LMDCheckBox4")->isChecked()); // design value, not the stored 0
    // 28 and 32 lie inside the file, yet come after 100: still their design values.
    EXPECT_TRUE(sound.Box("LMDCheckBox3")->isChecked());
    EXPECT_TRUE(sound.Box("LMDCheckBox2")->isChecked());
    EXPECT_FALSE(IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
}

TEST(SoundPageTest, MissingPrefsFileReportsAndSaveWritesNothing)
{
    PageFixture fixture;
    fixture.RemoveFile(synthetic::SinglePrefsName);
    SoundPage sound(fixture);
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    EXPECT_EQ(sound.Bar("LMDTrackBar1")->Position(), 0);
    EXPECT_EQ(sound.Bar("LMDTrackBar1")->toolTip(), "0%");
    sound.Save();
    // The save reports its own failure on top of the one from the load, and it must not create the
    // missing file.
    EXPECT_EQ(fixture.boxes->errors.size(), 2);
    EXPECT_FALSE(fixture.folder.Exists(synthetic::SinglePrefsName));
}

TEST(SoundPageTest, LayoutAndNames)
{
    PageFixture fixture;
    SoundPage sound(fixture);
    EXPECT_EQ(sound.Get<TButton>("LMDButton1")->geometry(), QRect(600, 520, 153, 49));
    EXPECT_EQ(sound.Get<TButton>("LMDButton1")->toolTip(), "Press to save your Sound Settings.");
    EXPECT_EQ(sound.Bar("LMDTrackBar1")->geometry(), QRect(600, 88, 161, 25));
    EXPECT_EQ(sound.Get<TLabel>("LMDLabel6")->text(), "Activate Intro for USB Joystick\n Windows XP Sound Fix");
    EXPECT_EQ(sound.Box("LMDCheckBox5")->toolTip(), "Turns off sound.");
    TPaintBox* spot = sound.Get<TPaintBox>("PaintBox1");
    EXPECT_EQ(spot->geometry(), QRect(152, 336, 41, 25));
    EXPECT_EQ(spot->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(spot->isVisible());
    // With no accessible name here and no hint below, the cursor shape is the one sign of the spot
    // that these checks find.
    EXPECT_TRUE(spot->accessibleName().isEmpty());
    EXPECT_TRUE(spot->toolTip().isEmpty());
}

// ---- The hidden spot.

class SoundSecretTest : public ::testing::TestWithParam<TMode> {
protected:
    // The context keeps a plain pointer, so the test owns the window. It is set before a test
    // creates its page, and the window is built on the fixture's services, so the fixture comes
    // first.
    void SetUp() override
    {
        fixture = std::make_unique<PageFixture>(GetParam());
        window = std::make_unique<FakeWindow>(fixture->services);
        fixture->context.missionWindow = window.get();
    }
    // The window uses the fixture's services, so it has to be destroyed before the fixture.
    void TearDown() override
    {
        window.reset();
        fixture.reset();
    }

    std::unique_ptr<PageFixture> fixture;
    std::unique_ptr<FakeWindow> window;
};

TEST_P(SoundSecretTest, PassingBuildOpensTheMissionWindowWithoutAMessage)
{
    SoundPage sound(*fixture);
    // Kept to show that the build check and the opening of the window leave the executable's bytes
    // alone.
    const std::string exe = fixture->folder.Read("baron.exe");
    sound.DoubleClickSpot();
    EXPECT_TRUE(fixture->boxes->Silent());
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->loads, 1);
    // Already open: brought to the front, not loaded again.
    sound.DoubleClickSpot();
    // The count stays at 1 because a load happens when the window goes from hidden to visible, not
    // on each double-click.
    EXPECT_EQ(window->loads, 1);
    EXPECT_EQ(fixture->folder.Read("baron.exe"), exe);
}

TEST_P(SoundSecretTest, FailingBuildShowsTheInformationBox)
{
    std::string exe = fixture->folder.Read("baron.exe");
    // Changing the single byte at CheckValueOffset is enough to make the build check fail. It is
    // written before the double-click, which is when the check runs.
    exe[CheckValueOffset] = 0x7F;
    fixture->WriteFile("baron.exe", exe);
    SoundPage sound(*fixture);
    sound.DoubleClickSpot();
    // A wrong build is reported as information, not as an error; a file that cannot be opened
    // takes the error path instead, as the next two tests show.
    EXPECT_EQ(fixture->boxes->informations, QStringList{"Can not access secret info! Sorry."});
    EXPECT_TRUE(fixture->boxes->errors.isEmpty());
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->loads, 0);
}

TEST_P(SoundSecretTest, MissingExecutableReportsTheFileError)
{
    fixture->RemoveFile("baron.exe");
    SoundPage sound(*fixture);
    sound.DoubleClickSpot();
    EXPECT_EQ(fixture->boxes->errors, QStringList{"File not found"});
    EXPECT_TRUE(fixture->boxes->informations.isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_P(SoundSecretTest, ReadOnlyExecutableCannotBeOpenedAndReportsTheFileError)
{
    PermissionsGuard guard(fixture->folder.Path("baron.exe"));
    // Fatal, because with a writable file the rest of the test would check the wrong case.
    ASSERT_TRUE(guard.MakeReadOnly());
    SoundPage sound(*fixture);
    sound.DoubleClickSpot();
    // The check is refused on a file that can be read but not written, so it opens the executable
    // with write access.
    EXPECT_EQ(fixture->boxes->errors, QStringList{"File access denied"});
    EXPECT_FALSE(window->isVisible());
}

// Each of these tests runs once for each mode, with the same expectations, since the outcome
// depends on baron.exe and not on the prefs file in use.
INSTANTIATE_TEST_SUITE_P(BothModes, SoundSecretTest, ::testing::Values(TMode::SinglePlayer, TMode::MultiPlayer));

TEST(SoundSecret, OpensTheRealMissionWindowWhichLoadsTheExecutablesTable)
{
    PageFixture fixture;
    // Declared between the fixture and the page, so it is destroyed after the page that may open
    // it and before the fixture whose context it uses.
    TForm5 missionWindow(fixture.context);
    fixture.context.missionWindow = &missionWindow;
    SoundPage sound(fixture);
    sound.DoubleClickSpot();
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join('\n').toStdString();
    EXPECT_TRUE(missionWindow.isVisible());
    // Its load ran: the first value of the table replaced the design "0".
    EXPECT_NE(Control<TEdit>(missionWindow, "LMDEdit1")->text(), "0");
}

} // namespace
} // namespace roder::test
