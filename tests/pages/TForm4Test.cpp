// The graphics page on a synthetic game folder: what it shows for stored values, what a save
// writes to the prefs file, data/objdat.dat and roder.ini, and where a failure stops it.
#include <QTest>

#include <optional>
#include <set>

#include "PageTestSupport.h"
#include "gamefiles/TPanelIniFile.h"
#include "pages/TForm4.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"

namespace roder::test {
namespace {

// Every prefs byte the graphics page may write.
// Every field a graphics save may write.
const std::vector<ByteRange> kGraphicsFields =
    Int32Fields({36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 44, 220});

// The first record of the synthetic object data is the worked example (type 1, 5.5 x 9.0).
constexpr std::size_t kExampleDist1 = synthetic::ObjHeaderSize + 40;

// Wraps one shown TForm4 and reaches its controls by object name. The tests declare the fixture
// before the page, so the page is destroyed first, while the fixture's context, install data and
// fake boxes still exist. Several pages may be opened on one fixture, one after another or side by
// side.
class GraphicsPage {
public:
    // Show() makes the page visible, which loads the files, so the prefs file and roder.ini must
    // be prepared before this constructor runs. Whatever is changed on disk later is seen only by
    // the save.
    explicit GraphicsPage(const PageFixture& fixture) : page(fixture.Show<TForm4>()) {}

    // Matches on type as well as name: asking for a TSpinEdit under a check box's name fails the
    // test and throws, so callers can use the result without a null check.
    template <typename T> T* Get(const char* name) const { return Control<T>(*page, name); }
    TCheckBox* Box(const char* name) const { return Get<TCheckBox>(name); }
    TSpinEdit* Spin(const char* name) const { return Get<TSpinEdit>(name); }
    TComboBox* List(const char* name) const { return Get<TComboBox>(name); }
    // Sends a mouse click to the page's button, so the save runs through the same signal path as
    // for a user, and errors end up in the fixture's fake boxes.
    void Save() const { QTest::mouseClick(Get<TButton>("LMDButton1"), Qt::LeftButton); }
    // A user's pick: the arrow keys on the closed list, as the user would move through it.
    void Pick(const char* list, int entry) const
    {
        // The entry must be an index the list has, since the loops end only when ItemIndex()
        // equals it. Starting from -1 (no entry), Pick(list, 1) presses Down twice and passes
        // through entry 0 on the way, so the page's change handling may run for entries in
        // between.
        TComboBox* box = List(list);
        box->setFocus();
        while (box->ItemIndex() < entry)
            QTest::keyClick(box, Qt::Key_Down);
        while (box->ItemIndex() > entry)
            QTest::keyClick(box, Qt::Key_Up);
    }

    std::unique_ptr<TForm4> page;
};

// ---- Switches and ranges: stored value, what the control shows, what a save writes.

struct FieldCase {
    // Byte offset of the 32-bit field in the prefs file.
    std::uint32_t offset;
    const char* control;
    // Put into the file before the page opens.
    std::int32_t stored;
    int shown; // 1/0 for a box, the value for a spin edit
    // Expected in the file after a save with no edit. It differs from the stored value where the
    // page normalises: -7 at offset 48 ticks the box and comes back as 100.
    std::int32_t written;
};

// GoogleTest finds this by argument-dependent lookup and uses it to name the case in failure
// output instead of dumping raw bytes, so it has to stay in the namespace of FieldCase.
void PrintTo(const FieldCase& c, std::ostream* os)
{
    *os << c.control << " stored " << c.stored;
}

class GraphicsFieldTest : public ::testing::TestWithParam<FieldCase> {};

// Runs one field through the whole round trip: store, load, compare the control, save, compare the
// file.
TEST_P(GraphicsFieldTest, ShowsAndSavesTheFieldsEncoding)
{
    const FieldCase& c = GetParam();
    PageFixture fixture;
    fixture.SetPrefs(c.offset, c.stored);
    GraphicsPage graphics(fixture);

    // The name's prefix picks the control type, because Box() and Spin() throw on a control of the
    // other type. A case for a new kind of control needs its own branch here.
    if (QString(c.control).startsWith("LMDCheckBox"))
        EXPECT_EQ(graphics.Box(c.control)->isChecked(), c.shown == 1);
    else
        EXPECT_EQ(graphics.Spin(c.control)->Value(), c.shown);

    // Taken after the load, so the comparison below sees only what the save changed.
    const std::string before = fixture.PrefsBytes();
    graphics.Save();
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join('\n').toStdString();
    EXPECT_EQ(fixture.Prefs(c.offset), c.written);
    // The save rewrites all the page's fields, not just the one under test, so the check allows
    // changes in any of them and requires each byte elsewhere in the file to stay the same.
    EXPECT_TRUE(OnlyChangedWithin(before, fixture.PrefsBytes(), kGraphicsFields));
}

// The encodings differ between boxes, so the same number can mean different things: 100 is off at
// offset 36 and is saved as 0, while at offset 52 it is on and is saved as 1. Range values are
// clamped on load and the clamped value is saved, so 19 at offset 4 shows as 20 and turns into 20
// in the file without any edit.
INSTANTIATE_TEST_SUITE_P(Table, GraphicsFieldTest,
                         ::testing::Values(
                             // Max Detail On: exactly 1 is on.
                             FieldCase{36, "LMDCheckBox1", 1, 1, 1}, FieldCase{36, "LMDCheckBox1", 100, 0, 0},
                             // Weather On: any non-zero is on, stored as 100.
                             FieldCase{48, "LMDCheckBox2", 1, 1, 100}, FieldCase{48, "LMDCheckBox2", 0, 0, 0},
                             FieldCase{48, "LMDCheckBox2", -7, 1, 100},
                             // Clouds On (single player): non-zero on, stored as 1.
                             FieldCase{52, "LMDCheckBox3", 100, 1, 1}, FieldCase{52, "LMDCheckBox3", 0, 0, 0},
                             // Shadows On: non-zero, 100.
                             FieldCase{64, "LMDCheckBox4", 5, 1, 100}, FieldCase{64, "LMDCheckBox4", 0, 0, 0},
                             // Prop On: non-zero, 1.
                             FieldCase{76, "LMDCheckBox5", 100, 1, 1}, FieldCase{76, "LMDCheckBox5", 0, 0, 0},
                             // Reduced Combat Detail, Custom Textures On, terrain tiles: exactly 1.
                             FieldCase{84, "LMDCheckBox6", 1, 1, 1}, FieldCase{84, "LMDCheckBox6", 2, 0, 0},
                             FieldCase{244, "LMDCheckBox7", 1, 1, 1}, FieldCase{244, "LMDCheckBox7", 100, 0, 0},
                             FieldCase{224, "LMDCheckBox8", 1, 1, 1}, FieldCase{224, "LMDCheckBox8", -1, 0, 0},
                             // Ranges, clamped into 20..120 (ground density 0..250).
                             FieldCase{4, "LMDSpinEdit1", 150, 120, 120}, FieldCase{4, "LMDSpinEdit1", 19, 20, 20},
                             FieldCase{8, "LMDSpinEdit2", 57, 57, 57}, FieldCase{12, "LMDSpinEdit5", -300, 20, 20},
                             FieldCase{16, "LMDSpinEdit6", 120, 120, 120}, FieldCase{40, "LMDSpinEdit7", 180, 180, 180},
                             FieldCase{40, "LMDSpinEdit7", 251, 250, 250}, FieldCase{40, "LMDSpinEdit7", -1, 0, 0}));

// ---- Range colours: red above 100, left-aligned once changed, on load too.

struct ColourCase {
    std::uint32_t offset;
    const char* control;
    std::int32_t stored;
    // Judged on the value after clamping; the limit is exclusive, so 101 is red and 100 is black.
    bool red;
    // True only when the load leaves the control at the value it was designed with.
    bool centred;
};

class GraphicsColourTest : public ::testing::TestWithParam<ColourCase> {};

// Covers the load alone, with no user input: setting a value from the file has to apply the same
// colour and alignment rules as an edit.
TEST_P(GraphicsColourTest, LoadedValueSetsColourAndAlignment)
{
    const ColourCase& c = GetParam();
    PageFixture fixture;
    fixture.SetPrefs(c.offset, c.stored);
    GraphicsPage graphics(fixture);
    TSpinEdit* spin = graphics.Spin(c.control);
    EXPECT_EQ(TextColor(spin), c.red ? QColor(Qt::red) : QColor(Qt::black));
    EXPECT_EQ(spin->alignment().testFlag(Qt::AlignHCenter), c.centred);
}

// 150 at offset 4 is clamped to 120, which is still above 100 and so red. For offset 40, 90 is
// black but left-aligned because it changed the control, whereas 100 equals the design value,
// raises no change and leaves the text centred.
INSTANTIATE_TEST_SUITE_P(Table, GraphicsColourTest,
                         ::testing::Values(ColourCase{4, "LMDSpinEdit1", 150, true, false},
                                           ColourCase{4, "LMDSpinEdit1", 101, true, false},
                                           ColourCase{8, "LMDSpinEdit2", 100, false, false},
                                           ColourCase{12, "LMDSpinEdit5", 30, false, false},
                                           ColourCase{16, "LMDSpinEdit6", 110, true, false},
                                           ColourCase{40, "LMDSpinEdit7", 180, true, false},
                                           ColourCase{40, "LMDSpinEdit7", 90, false, false},
                                           // Unchanged from its design value: still centred.
                                           ColourCase{40, "LMDSpinEdit7", 100, false, true}));

TEST(GraphicsColour, UserEditRecolours)
{
    PageFixture fixture;
    // 100 is the highest value shown in black, so a single step up must turn the text red and a
    // single step down must turn it black again.
    fixture.SetPrefs({{4, 100}, {40, 100}});
    GraphicsPage graphics(fixture);
    TSpinEdit* density = graphics.Spin("LMDSpinEdit7");
    density->setFocus();
    QTest::keyClick(density, Qt::Key_PageUp); // 100 + 30
    EXPECT_EQ(density->Value(), 130);
    EXPECT_EQ(TextColor(density), QColor(Qt::red));
    // The load left this control at its design value, so it is the key press that moves the text
    // to the left.
    EXPECT_FALSE(density->alignment().testFlag(Qt::AlignHCenter));

    TSpinEdit* detail = graphics.Spin("LMDSpinEdit1");
    detail->setFocus();
    QTest::keyClick(detail, Qt::Key_Up);
    // The colour must follow the value in both directions: one Up leaves 100 and gives red, one
    // Down returns to 100 and gives black.
    EXPECT_EQ(TextColor(detail), QColor(Qt::red));
    QTest::keyClick(detail, Qt::Key_Down);
    EXPECT_EQ(TextColor(detail), QColor(Qt::black));
    // The arrows are the user's changes too.
    QTest::mouseClick(detail, Qt::LeftButton, {}, detail->ArrowRect(+1).center());
    // ArrowRect(+1) is the arrow that raises the value and ArrowRect(-1) the one that lowers it,
    // so the two clicks repeat the crossing of 100 made with the keys.
    EXPECT_EQ(TextColor(detail), QColor(Qt::red));
    QTest::mouseClick(detail, Qt::LeftButton, {}, detail->ArrowRect(-1).center());
    EXPECT_EQ(TextColor(detail), QColor(Qt::black));
}

// ---- Resolution: width-only matching for the first three entries; no entry keeps the stored pair.

struct ResolutionCase {
    std::int32_t width, height;
    // Expected list index, or -1 when the stored pair matches no entry.
    int entry;
    // The leading spaces are part of the entries' text. With no entry selected the list shows
    // "1024 x 768" without them, so this text can be told apart from that of the real entry 2.
    const char* shown;
    std::int32_t writtenWidth, writtenHeight;
};

class GraphicsResolutionTest : public ::testing::TestWithParam<ResolutionCase> {};

TEST_P(GraphicsResolutionTest, StoredPairSelectsEntry)
{
    const ResolutionCase& c = GetParam();
    PageFixture fixture;
    fixture.SetPrefs({{212, c.width}, {216, c.height}});
    GraphicsPage graphics(fixture);
    // The static pair takes the raw values from the file, not those of the matched entry: for 640
    // x 400 the height is still 400 here, although entry 0 is selected.
    EXPECT_EQ(TForm4::ResWidth, c.width);
    EXPECT_EQ(TForm4::ResHeight, c.height);
    EXPECT_EQ(graphics.List("LMDComboBox1")->ItemIndex(), c.entry);
    EXPECT_EQ(graphics.List("LMDComboBox1")->Text().toStdString(), c.shown);
    EXPECT_TRUE(fixture.boxes->warnings.isEmpty()); // never on load

    graphics.Save();
    // A selected entry decides both numbers, so 640 x 400 is saved as 640 x 480. Without an entry
    // the loaded pair goes back as it was.
    EXPECT_EQ(fixture.Prefs(212), c.writtenWidth);
    EXPECT_EQ(fixture.Prefs(216), c.writtenHeight);
}

// 640, 800 and 1024 match on width alone, which is why the odd heights 400 and 1 still select an
// entry. The widths 1280 and 1600 occur in several entries and need the right height too: 1280 x
// 800 and 1600 x 1100 give -1 and must survive a save unchanged.
INSTANTIATE_TEST_SUITE_P(Table, GraphicsResolutionTest,
                         ::testing::Values(ResolutionCase{640, 400, 0, "    640 x 480", 640, 480},
                                           ResolutionCase{800, 1, 1, "    800 x 600", 800, 600},
                                           ResolutionCase{1024, 768, 2, "  1024 x 768", 1024, 768},
                                           ResolutionCase{1280, 960, 3, "  1280 x 960", 1280, 960},
                                           ResolutionCase{1280, 1024, 4, "1280 x 1024", 1280, 1024},
                                           ResolutionCase{1600, 900, 5, "  1600 x 900", 1600, 900},
                                           ResolutionCase{1600, 1024, 6, "1600 x 1024", 1600, 1024},
                                           ResolutionCase{1600, 1200, 7, "1600 x 1200", 1600, 1200},
                                           ResolutionCase{1280, 800, -1, "1024 x 768", 1280, 800},
                                           ResolutionCase{1600, 1100, -1, "1024 x 768", 1600, 1100}));

TEST(GraphicsResolution, EveryUserPickWarnsAndTheSaveWritesThePick)
{
    PageFixture fixture;
    // Matches no entry, so the first pick starts from -1 and the list has to leave the "nothing
    // selected" state.
    fixture.SetPrefs({{212, 1280}, {216, 800}});
    GraphicsPage graphics(fixture);
    graphics.Pick("LMDComboBox1", 1);
    graphics.Pick("LMDComboBox1", 4);
    EXPECT_EQ(graphics.List("LMDComboBox1")->ItemIndex(), 4);
    const QString warning = "Some of these resolutions may be incompatible with the video mode and/or drivers";
    // Only a lower bound, one warning for each pick, because the arrow keys also pass through
    // entries in between and these may warn as well.
    ASSERT_GE(fixture.boxes->warnings.size(), 2);
    for (const QString& text : fixture.boxes->warnings)
        EXPECT_EQ(text, warning);

    graphics.Save();
    // The width equals the stored one, so it is the height, 800 before and 1024 now, that proves
    // the pick was written.
    EXPECT_EQ(fixture.Prefs(212), 1280);
    EXPECT_EQ(fixture.Prefs(216), 1024);
    EXPECT_EQ(TForm4::ResHeight, 1024);
}

// ---- Renderer: code at 220, flag at 44 only with an entry, and "Reduced Combat Detail".

struct RendererCase {
    std::int32_t storedCode;
    std::int32_t storedDetail; // offset 84
    // Expected list index: code 4 is entry 0, code 0 is entry 1, any other code in the table gives
    // -1.
    int entry;
    bool detailEnabled;
    bool detailTicked;
    std::int32_t writtenFlag; // offset 44; kUntouched when left as it was
    std::int32_t writtenCode;
};
// Differs from 0 and 1, the flags written in these tests, so a field at offset 44 that the save
// skipped can be told from one it wrote.
constexpr std::int32_t kUntouched = 0x5A5A5A5A;

class GraphicsRendererTest : public ::testing::TestWithParam<RendererCase> {};

// The load selects the entry and sets the enabled state, but must not tick or clear the box as a
// user's pick does; otherwise opening the page and saving would change offset 84.
TEST_P(GraphicsRendererTest, StoredCodeSelectsEntryWithoutRunningTheChangeRule)
{
    const RendererCase& c = GetParam();
    PageFixture fixture;
    fixture.SetPrefs({{220, c.storedCode}, {84, c.storedDetail}, {44, kUntouched}});
    GraphicsPage graphics(fixture);
    EXPECT_EQ(graphics.List("LMDComboBox2")->ItemIndex(), c.entry);
    EXPECT_EQ(graphics.Box("LMDCheckBox6")->isEnabled(), c.detailEnabled);
    EXPECT_EQ(graphics.Get<TLabel>("LMDLabel17")->isEnabled(), c.detailEnabled);
    EXPECT_EQ(graphics.Box("LMDCheckBox6")->isChecked(), c.detailTicked);

    graphics.Save();
    EXPECT_EQ(fixture.Prefs(44), c.writtenFlag);
    EXPECT_EQ(fixture.Prefs(220), c.writtenCode);
    // The tick is saved even while the box is disabled: code 0 with a stored detail of 1 writes 1
    // again.
    EXPECT_EQ(fixture.Prefs(84), c.detailTicked ? 1 : 0);
}

// Codes 2 and -1 belong to no entry. They are written back as they came, and the flag at offset 44
// is left alone since there is no entry to derive it from.
INSTANTIATE_TEST_SUITE_P(Table, GraphicsRendererTest,
                         ::testing::Values(RendererCase{4, 0, 0, true, false, 1, 4},
                                           // Direct Draw disables the box but keeps its stored state.
                                           RendererCase{0, 1, 1, false, true, 0, 0},
                                           RendererCase{2, 1, -1, true, true, kUntouched, 2},
                                           RendererCase{-1, 0, -1, true, false, kUntouched, -1}));

TEST(GraphicsRenderer, PickingDirectDrawClearsAndDisablesReducedCombatDetail)
{
    PageFixture fixture;
    fixture.SetPrefs({{220, 4}, {84, 1}, {44, 1}});
    GraphicsPage graphics(fixture);
    // Code 4 loads as entry 0, so this is one Down key. Unlike the load of code 0, the pick also
    // clears the tick, and the save then writes 0 at offset 84 where 1 was stored.
    graphics.Pick("LMDComboBox2", 1);
    EXPECT_FALSE(graphics.Box("LMDCheckBox6")->isEnabled());
    EXPECT_FALSE(graphics.Box("LMDCheckBox6")->isChecked());
    EXPECT_FALSE(graphics.Get<TLabel>("LMDLabel17")->isEnabled());

    graphics.Save();
    EXPECT_EQ(fixture.Prefs(44), 0);
    EXPECT_EQ(fixture.Prefs(220), 0);
    EXPECT_EQ(fixture.Prefs(84), 0);
    EXPECT_EQ(TForm4::RendererCode, 0);
}

TEST(GraphicsRenderer, PickingGlideTicksAndEnablesReducedCombatDetail)
{
    PageFixture fixture;
    fixture.SetPrefs({{220, 0}, {84, 0}, {44, 0}});
    GraphicsPage graphics(fixture);
    // Code 0 loads as entry 1 with the box disabled and empty, so one Up key has to both enable
    // and tick it. The save then turns all three stored zeros into 1, 4 and 1.
    graphics.Pick("LMDComboBox2", 0);
    EXPECT_TRUE(graphics.Box("LMDCheckBox6")->isEnabled());
    EXPECT_TRUE(graphics.Box("LMDCheckBox6")->isChecked());

    graphics.Save();
    EXPECT_EQ(fixture.Prefs(44), 1);
    EXPECT_EQ(fixture.Prefs(220), 4);
    EXPECT_EQ(fixture.Prefs(84), 1);
}

// ---- Single player against multiplayer.

TEST(GraphicsMode, MultiplayerHidesCloudsAndNeverTouchesOffset52)
{
    PageFixture fixture(TMode::MultiPlayer);
    fixture.SetPrefs(52, 0); // would clear the box if it were read
    GraphicsPage graphics(fixture);
    // isHidden() reports whether the widget itself was hidden, so the result doesn't depend on the
    // state of its parents.
    EXPECT_TRUE(graphics.Box("LMDCheckBox3")->isHidden());
    EXPECT_TRUE(graphics.Get<TLabel>("LMDLabel14")->isHidden());
    // Still the design value: the stored 0 at offset 52 was not applied.
    EXPECT_TRUE(graphics.Box("LMDCheckBox3")->isChecked());
    EXPECT_FALSE(graphics.Spin("LMDSpinEdit7")->toolTip().isEmpty());
    EXPECT_EQ(graphics.Spin("LMDSpinEdit7")->toolTip(),
              "Lowering this setting removes objects from the game to increase frame rates. Raise it only if you "
              "have a killer CPU(2Ghz+). Setting in MMP may crash game.");

    const std::string before = fixture.PrefsBytes();
    graphics.Save();
    EXPECT_TRUE(fixture.boxes->Silent());
    const std::string after = fixture.PrefsBytes();
    EXPECT_EQ(Int32At(after, 52), 0);
    // The page's usual fields without 52, so a write there would fail this check as well.
    EXPECT_TRUE(OnlyChangedWithin(before, after,
                                  Int32Fields({36, 48, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40, 212, 216, 44, 220})));
    // The single-player file is not the one in use.
    EXPECT_EQ(fixture.folder.Read(synthetic::SinglePrefsName), synthetic::SyntheticPrefsBytes(false));
}

// The row goes when the multiplayer load reaches offset 52, not before: a load that fails
// earlier leaves it shown.
TEST(GraphicsMode, MultiplayerHidesCloudsOnlyOnceTheLoadReachesOffset52)
{
    const struct {
        const char* file;
        // 0 stands for removing the file, any other number for the length it is cut to.
        std::optional<std::size_t> length; // none: the file as made
        const char* error;
        bool hidden;
    } rows[] = {
        {"missing", 0, "File not found", false},
        {"cut before 48", 44, "Read beyond end of file", false},
        {"cut before 64", 55, "Read beyond end of file", true},
        {"whole", std::nullopt, nullptr, true},
    };
    // A cut at 44 ends before offset 48, so the load fails there and the row stays. A cut at 55
    // holds 48 to 51 in full; the multiplayer load then passes 52, hides the row without reading
    // the field, and fails at 64.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        PageFixture fixture(TMode::MultiPlayer);
        // An empty optional does not compare equal to 0, so the "whole" row takes neither branch
        // and keeps the file as made.
        if (row.length == 0u)
            fixture.RemoveFile(synthetic::MultiPrefsName);
        else if (row.length)
            fixture.CutPrefs(*row.length);
        GraphicsPage graphics(fixture);
        EXPECT_EQ(fixture.boxes->errors, row.error ? QStringList{row.error} : QStringList());
        EXPECT_EQ(graphics.Box("LMDCheckBox3")->isHidden(), row.hidden);
        EXPECT_EQ(graphics.Get<TLabel>("LMDLabel14")->isHidden(), row.hidden);
    }
}

TEST(GraphicsMode, SinglePlayerShowsCloudsAndNoGroundDensityHint)
{
    PageFixture fixture;
    fixture.SetPrefs(52, 0);
    GraphicsPage graphics(fixture);
    EXPECT_FALSE(graphics.Box("LMDCheckBox3")->isHidden());
    // The stored 0 clears a box that is ticked by design, which shows that offset 52 is read in
    // this mode.
    EXPECT_FALSE(graphics.Box("LMDCheckBox3")->isChecked());
    EXPECT_TRUE(graphics.Spin("LMDSpinEdit7")->toolTip().isEmpty());
}

TEST(GraphicsMode, UntouchedSaveRewritesOnlyThePagesFieldsWithTheirEncodings)
{
    for (TMode mode : {TMode::SinglePlayer, TMode::MultiPlayer}) {
        PageFixture fixture(mode);
        const std::string before = fixture.PrefsBytes();
        GraphicsPage graphics(fixture);
        EXPECT_TRUE(IsReadOnly(fixture.folder.Path(fixture.PrefsName()))); // a load leaves it read-only
        graphics.Save();
        EXPECT_TRUE(fixture.boxes->Silent());
        // The synthetic values are what the page writes back, so nothing changes at all.
        EXPECT_EQ(fixture.PrefsBytes(), before);
        // The save has to make the file writable to store its fields and must set it read-only
        // again afterwards.
        EXPECT_TRUE(IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
    }
}

// ---- The detail-distance inputs: roder.ini and data/objdat.dat.

std::int32_t PanelValue(const PageFixture& fixture, const char* key)
{
    // Opens the INI file anew, so it reads what is on disk. The fallback is a value no test
    // expects, so a missing key fails the comparison instead of passing for a default.
    return TPanelIniFile(fixture.install.GameFolder).ReadInt(key, -12345);
}

TEST(GraphicsDetail, IniWithoutSettingsLoadsDefaultsAndSaveRecomputesObjectData)
{
    PageFixture fixture; // no roder.ini at all
    GraphicsPage graphics(fixture);
    // With no file to read, the four inputs get their defaults, 100 for the three zooms and 2000
    // for the sight range.
    EXPECT_EQ(graphics.Spin("ZDspin")->Value(), 100);
    EXPECT_EQ(graphics.Spin("zeSpin")->Value(), 100);
    EXPECT_EQ(graphics.Spin("zoSpin")->Value(), 100);
    EXPECT_EQ(graphics.Spin("SRspin")->Value(), 2000);

    graphics.Save();
    EXPECT_TRUE(fixture.boxes->Silent());
    const std::string objDat = fixture.folder.Read(synthetic::ObjDatName);
    // The two distances lie side by side in the first record, 40 and 44 bytes after its start.
    EXPECT_EQ(Int32At(objDat, kExampleDist1), 3135);
    EXPECT_EQ(Int32At(objDat, kExampleDist1 + 4), 4702);
    // The save creates roder.ini and writes all four keys, even though none of the inputs was
    // edited.
    EXPECT_EQ(PanelValue(fixture, "aczoom"), 100);
    EXPECT_EQ(PanelValue(fixture, "fxzoom"), 100);
    EXPECT_EQ(PanelValue(fixture, "objzoom"), 100);
    EXPECT_EQ(PanelValue(fixture, "mindist"), 2000);
}

TEST(GraphicsDetail, StoredInputsAreClampedShownAndUsed)
{
    PageFixture fixture;
    fixture.WriteFile(synthetic::PanelIniName,
                      "[settings]\r\naczoom=300\r\nfxzoom=75\r\nobjzoom=120\r\nmindist=2500\r\n");
    GraphicsPage graphics(fixture);
    // 300 is clamped to the upper limit of 200, while 2500 is within its range and shown as
    // stored.
    EXPECT_EQ(graphics.Spin("ZDspin")->Value(), 200);
    EXPECT_EQ(graphics.Spin("SRspin")->Value(), 2500);

    // Edited after the load, so the distance below can come out right only if the save uses the
    // controls and not the file's 300.
    graphics.Spin("ZDspin")->SetValue(150);
    graphics.Save();
    EXPECT_TRUE(fixture.boxes->Silent());
    EXPECT_EQ(Int32At(fixture.folder.Read(synthetic::ObjDatName), kExampleDist1), 3652);
    EXPECT_EQ(PanelValue(fixture, "aczoom"), 150);
    EXPECT_EQ(PanelValue(fixture, "fxzoom"), 75);
    EXPECT_EQ(PanelValue(fixture, "objzoom"), 120);
    EXPECT_EQ(PanelValue(fixture, "mindist"), 2500);

    // A second page on the same folder: the clamped 200 is what an unedited save stores, so the
    // out-of-range 300 does not survive.
    fixture.WriteFile(synthetic::PanelIniName, "[settings]\r\naczoom=300\r\n");
    GraphicsPage again(fixture);
    again.Save();
    EXPECT_EQ(PanelValue(fixture, "aczoom"), 200);
}

// ---- Failures.

TEST(GraphicsFailure, MissingPrefsFileShowsTheErrorAndTouchesNothingElse)
{
    PageFixture fixture;
    fixture.WriteFile(synthetic::PanelIniName, "[settings]\r\naczoom=150\r\n");
    fixture.RemoveFile(synthetic::SinglePrefsName);
    // Both files are kept as they are now, to prove later that neither the failed load nor the
    // failed save touched them.
    const std::string objDat = fixture.folder.Read(synthetic::ObjDatName);
    const std::string ini = fixture.folder.Read(synthetic::PanelIniName);

    GraphicsPage graphics(fixture);
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    EXPECT_EQ(graphics.Spin("ZDspin")->Value(), 100); // the INI file is not read after the failure

    // Drops the load's error so that the list below holds only what the save reports.
    fixture.boxes->Clear();
    graphics.Save();
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    // A save must not create a missing prefs file. It stops there, before the object data and
    // roder.ini.
    EXPECT_FALSE(fixture.folder.Exists(synthetic::SinglePrefsName));
    EXPECT_EQ(fixture.folder.Read(synthetic::ObjDatName), objDat);
    EXPECT_EQ(fixture.folder.Read(synthetic::PanelIniName), ini);
}

TEST(GraphicsFailure, FailedRecomputationLeavesRoderIniUnwritten)
{
    PageFixture fixture;
    fixture.WriteFile(synthetic::PanelIniName, "[settings]\r\naczoom=150\r\n");
    GraphicsPage graphics(fixture);
    // Differs from the 150 in roder.ini, so a write to that file would show.
    graphics.Spin("ZDspin")->SetValue(180);
    graphics.Box("LMDCheckBox1")->setChecked(false);
    // Removed only after the load, so the page opens normally and the save gets past the prefs
    // file before it fails.
    fixture.RemoveFile(synthetic::ObjDatName);

    graphics.Save();
    EXPECT_EQ(fixture.boxes->errors, QStringList{"File not found"});
    EXPECT_EQ(fixture.Prefs(36), 0); // the prefs file was written and closed before
    EXPECT_TRUE(IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
    EXPECT_EQ(PanelValue(fixture, "aczoom"), 150);
}

TEST(GraphicsFailure, ReadOnlyRoderIniReportsItsPathAfterTheRecomputation)
{
    PageFixture fixture;
    fixture.WriteFile(synthetic::PanelIniName, "[settings]\r\naczoom=100\r\n");
    // Declared after the fixture, so the guard is destroyed before the temporary folder is.
    PermissionsGuard guard(fixture.folder.Path(synthetic::PanelIniName));
    // With a writable file there would be no failure to observe, so the test stops here if the
    // change does not work.
    ASSERT_TRUE(guard.MakeReadOnly());
    GraphicsPage graphics(fixture);
    // The same four inputs as in StoredInputsAreClampedShownAndUsed (150, 75, 120 and 2500), set
    // by hand here, so the same distance, 3652, is expected.
    graphics.Spin("SRspin")->SetValue(2500);
    graphics.Spin("ZDspin")->SetValue(150);
    graphics.Spin("zeSpin")->SetValue(75);
    graphics.Spin("zoSpin")->SetValue(120);

    graphics.Save();
    EXPECT_EQ(fixture.boxes->errors, QStringList{QString::fromStdString("Unable to write to " +
                                                                        fixture.folder.Path(synthetic::PanelIniName))});
    // The object data is written before roder.ini, so it keeps its new values when the INI write
    // fails.
    EXPECT_EQ(Int32At(fixture.folder.Read(synthetic::ObjDatName), kExampleDist1), 3652);
    EXPECT_EQ(fixture.folder.Read(synthetic::PanelIniName), "[settings]\r\naczoom=100\r\n");
}

TEST(GraphicsFailure, ShortFileStopsTheLoadAtTheFirstFieldThatDoesNotFit)
{
    PageFixture fixture;
    // 36 fits, 48 (the second field in the page's order) does not.
    fixture.SetPrefs({{36, 0}, {4, 50}});
    // Offset 36 needs 40 bytes and fits into 44; offset 48 needs 52. Offset 4 fits too, but the
    // page reads it after 48, so its stored 50 must not show up.
    fixture.CutPrefs(44);
    fixture.WriteFile(synthetic::PanelIniName, "[settings]\r\naczoom=150\r\n");
    GraphicsPage graphics(fixture);

    EXPECT_EQ(fixture.boxes->errors, QStringList{"Read beyond end of file"});
    EXPECT_FALSE(graphics.Box("LMDCheckBox1")->isChecked()); // from the file
    EXPECT_TRUE(graphics.Box("LMDCheckBox2")->isChecked());  // design values from here on
    EXPECT_EQ(graphics.Spin("LMDSpinEdit1")->Value(), 100);
    EXPECT_EQ(graphics.Spin("ZDspin")->Value(), 100);
    EXPECT_EQ(graphics.List("LMDComboBox1")->ItemIndex(), -1);
    // A load that fails leaves the file writable, whereas one that completes leaves it read-only.
    EXPECT_FALSE(IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
}

TEST(GraphicsFailure, ShortFileShowsTheOrderOfTheLoad)
{
    // Values unlike the design ones (boxes ticked, ranges 100), in the page's load order.
    const struct {
        std::uint32_t offset;
        const char* control;
        std::int32_t stored;
        int shown;
        // What the control shows when the load never reached its field.
        int design;
    } fields[] = {
        {36, "LMDCheckBox1", 0, 0, 1},     {48, "LMDCheckBox2", 0, 0, 1},     {52, "LMDCheckBox3", 0, 0, 1},
        {64, "LMDCheckBox4", 0, 0, 1},     {76, "LMDCheckBox5", 0, 0, 1},     {84, "LMDCheckBox6", 0, 0, 1},
        {244, "LMDCheckBox7", 0, 0, 1},    {224, "LMDCheckBox8", 0, 0, 1},    {4, "LMDSpinEdit1", 50, 50, 100},
        {8, "LMDSpinEdit2", 51, 51, 100},  {12, "LMDSpinEdit5", 52, 52, 100}, {16, "LMDSpinEdit6", 53, 53, 100},
        {40, "LMDSpinEdit7", 54, 54, 100},
    };
    // File length and the offsets that show the file's value; every other control keeps its design value.
    const struct {
        TMode mode;
        std::size_t length;
        // Offsets whose stored value must be visible; a field needs offset + 4 bytes, so 244 is
        // read from a file of 248 bytes but not from one of 247.
        std::set<std::uint32_t> loaded;
    } rows[] = {
        {TMode::SinglePlayer, 39, {}},
        {TMode::SinglePlayer, 55, {36, 48}},                  // 4 to 40 fit, yet come after 52
        {TMode::SinglePlayer, 247, {36, 48, 52, 64, 76, 84}}, // 224 fits, yet comes after 244
        {TMode::SinglePlayer, 248, {36, 48, 52, 64, 76, 84, 244, 224, 4, 8, 12, 16, 40}},
        {TMode::MultiPlayer, 55, {36, 48}}, // 52 is not read: the load stops at 64
        {TMode::MultiPlayer, 247, {36, 48, 64, 76, 84}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << (row.mode == TMode::MultiPlayer ? "multiplayer" : "single player")
                                        << ", length " << row.length);
        PageFixture fixture(row.mode);
        // All fields are stored while the file has its full length and only then is it cut, so
        // those that remain hold the test values and not the synthetic ones.
        for (const auto& field : fields)
            fixture.SetPrefs(field.offset, field.stored);
        fixture.CutPrefs(row.length);
        GraphicsPage graphics(fixture);

        for (const auto& field : fields) {
            const QWidget* control = graphics.Get<QWidget>(field.control);
            // The table mixes boxes and spin edits, so the real type decides how to read the
            // control; a tick counts as 1.
            const int shown = qobject_cast<const TCheckBox*>(control) ? graphics.Box(field.control)->isChecked()
                                                                      : graphics.Spin(field.control)->Value();
            EXPECT_EQ(shown, row.loaded.count(field.offset) ? field.shown : field.design) << field.control;
        }
        // A complete load reads all 13 fields, or 12 in multiplayer, where offset 52 is skipped.
        // Only then are there no error and a read-only file.
        const bool complete = row.loaded.size() == (row.mode == TMode::MultiPlayer ? 12u : 13u);
        EXPECT_EQ(fixture.boxes->errors, complete ? QStringList() : QStringList{"Read beyond end of file"});
        EXPECT_EQ(IsReadOnly(fixture.folder.Path(fixture.PrefsName())), complete);
    }
}

TEST(GraphicsFailure, SaveAfterAShortLoadNeverWritesAnotherPagesResolutionOrRenderer)
{
    PageFixture fixture;
    fixture.SetPrefs({{212, 1600}, {216, 999}, {220, 2}});
    {
        // The page lives only for this block, but ResWidth, ResHeight and RendererCode are static
        // and keep its values after it is gone.
        GraphicsPage earlier(fixture);
    } // the shared values now hold 1600, 999 and 2
    fixture.SetPrefs({{212, 1280}, {216, 800}, {44, 7}});
    // Keeps offset 212 in full (bytes 212 to 215) and drops 216 and everything after it.
    fixture.CutPrefs(216); // the load stops at 244, before the resolution and the renderer
    fixture.boxes->Clear();

    GraphicsPage graphics(fixture);
    EXPECT_EQ(fixture.boxes->errors, QStringList{"Read beyond end of file"});
    // The short load never got to the resolution, so the static width is still that of the earlier
    // page and not the 1280 in the file.
    EXPECT_EQ(TForm4::ResWidth, 1600);

    fixture.boxes->Clear();
    // A save is allowed after a failed load, but it may write only what this page has read or what
    // its controls hold.
    graphics.Save();
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join('\n').toStdString();
    const std::string bytes = fixture.PrefsBytes();
    // 244 plus 4 bytes. Asserted, because the reads below need the file to extend past offset 220.
    ASSERT_EQ(bytes.size(), 248u); // extended by the write at 244
    // Never read on this page, so left as the file has them (212 as stored, the rest of the
    // gap reads as zero), never the 1600, 999 and 2 of the earlier page.
    EXPECT_EQ(Int32At(bytes, 212), 1280);
    EXPECT_EQ(Int32At(bytes, 216), 0);
    EXPECT_EQ(Int32At(bytes, 220), 0);
    // No renderer was loaded or picked, so the flag keeps its stored value.
    EXPECT_EQ(Int32At(bytes, 44), 7);
}

// ---- Layout and names.

TEST(GraphicsLayout, DesignPlacesNamesAndColours)
{
    PageFixture fixture;
    GraphicsPage graphics(fixture);
    // At the fixture's default host size of 800 x 600 the design coordinates apply unscaled.
    EXPECT_EQ(graphics.Get<TButton>("LMDButton1")->geometry(), QRect(600, 520, 153, 49));
    EXPECT_EQ(graphics.Get<TLabel>("LMDLabel1")->text(), "Graphics Settings");
    EXPECT_EQ(graphics.Get<TLabel>("LMDLabel3")->text(), "Sight Range");
    EXPECT_EQ(TextColor(graphics.Get<TLabel>("LMDLabel3")), QColor(0, 128, 0));
    EXPECT_EQ(graphics.Get<TLabel>("LMDLabel19")->text(), "Ground Density");
    EXPECT_EQ(TextColor(graphics.Get<TLabel>("LMDLabel19")), QColor(0, 128, 0));
    EXPECT_EQ(graphics.Box("LMDCheckBox8")->accessibleName(), "Low Resolution Terrain Tiles");
    EXPECT_EQ(graphics.Spin("SRspin")->accessibleName(), "Sight Range");
    const TSpinEdit* sight = graphics.Spin("SRspin");
    EXPECT_EQ(sight->MinValue(), 500);
    EXPECT_EQ(sight->MaxValue(), 10000);
    EXPECT_EQ(sight->ArrowStep(), 10);
    EXPECT_EQ(sight->PageStep(), 250);
    EXPECT_EQ(graphics.List("LMDComboBox2")->count(), 2);
    EXPECT_EQ(graphics.List("LMDComboBox2")->itemText(1), "Direct Draw");

    // Changed while the first page is open; the next page made from the same context takes the new
    // size.
    fixture.hostSize = QSize(1000, 750); // the page fills the host and scales its controls
    GraphicsPage scaled(fixture);
    EXPECT_EQ(scaled.page->size(), QSize(1000, 750));
    // Both directions scale by 1.25: 600 and 520 give 750 and 650, while 153 and 49 give 191.25
    // and 61.25, which end up as 191 and 61.
    EXPECT_EQ(scaled.Get<TButton>("LMDButton1")->geometry(), QRect(750, 650, 191, 61));
}

} // namespace
} // namespace roder::test
