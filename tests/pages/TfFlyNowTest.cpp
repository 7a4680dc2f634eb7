// The Fly Now page on a synthetic game folder: plane codes through PlaneCodes, the random
// flags derived on save, lists without a choice, and where a short file stops the load.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QTest>

#include <tuple>

#include "PageTestSupport.h"
#include "pages/TfFlyNow.h"
#include "platform/InOutError.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TComboBox.h"

namespace roder {
namespace {

using test::Control;
using test::PageFixture;

// The ranges a save may touch, one four-byte field per offset: the seven stored choices and the
// two random flags at 232 and 236. A field the page starts to write has to be added here, or
// OnlyChangedWithin fails.
const std::vector<test::ByteRange> kPageFields = test::Int32Fields({172, 176, 180, 184, 188, 192, 196, 232, 236});

// In control number order, which is not the load order: lists 3 to 7 belong to offsets 188, 192,
// 184, 180 and 196.
const char* const kLists[] = {"LMDComboBox1", "LMDComboBox2", "LMDComboBox3", "LMDComboBox4",
                              "LMDComboBox5", "LMDComboBox6", "LMDComboBox7"};

// What a list shows; "" for no choice.
std::string Shown(const QWidget& page, const char* list)
{
    // A negative index yields "" whatever text the field holds, so a row that expects "" asserts
    // that no item is chosen.
    const TComboBox* box = Control<TComboBox>(page, list);
    return box->ItemIndex() < 0 ? std::string() : box->currentText().toStdString();
}

void Save(const QWidget& page)
{
    // Saves through the real button, so its connection to the save is tested too. Callers read the
    // file as soon as the click returns.
    QTest::mouseClick(Control<TButton>(page, "LMDButton1"), Qt::LeftButton);
}

// Each row goes through a full round trip: seed the file, show the page, check one list, save,
// then compare the bytes.
TEST(TfFlyNow, StoredValuesShowAndSaveBack)
{
    // The flag written is 1 for code 256 and 0 for the other codes. Code 14 with flag 1, for
    // instance, shows nothing, and the save leaves 14 at 172 but turns 232 into 0. For the other
    // lists the rows sit on the edges of the range: 5 at 188 shows the item Elite while 6 shows
    // none, and 23 at 196 is the last hour while 24 has no item.
    const struct {
        std::vector<synthetic::TPrefsValue> stored;
        const char* list;
        const char* shown;
        std::vector<synthetic::TPrefsValue> written;
    } rows[] = {
        {{{172, 256}, {232, 0}}, "LMDComboBox1", "Random", {{172, 256}, {232, 1}}},
        {{{172, 0}, {232, 1}}, "LMDComboBox1", "Fokker E3", {{172, 0}, {232, 0}}},
        {{{172, 40}}, "LMDComboBox1", "Sopwith Snipe", {{172, 40}, {232, 0}}},
        // The flag is never read: it follows the code.
        {{{172, 4}, {232, 1}}, "LMDComboBox1", "Albatros D2", {{172, 4}, {232, 0}}},
        // An enemy-only code, or one without a row: no choice; code kept, flag made consistent.
        {{{172, 1}, {232, 1}}, "LMDComboBox1", "", {{172, 1}, {232, 0}}},
        {{{172, 14}, {232, 1}}, "LMDComboBox1", "", {{172, 14}, {232, 0}}},
        {{{172, 42}}, "LMDComboBox1", "", {{172, 42}, {232, 0}}},
        {{{176, 1}, {236, 1}}, "LMDComboBox2", "Aviatik C.I", {{176, 1}, {236, 0}}},
        {{{176, 42}}, "LMDComboBox2", "Bristol Fighter", {{176, 42}, {236, 0}}},
        {{{176, 256}, {236, 0}}, "LMDComboBox2", "Random", {{176, 256}, {236, 1}}},
        {{{176, 14}, {236, 1}}, "LMDComboBox2", "", {{176, 14}, {236, 0}}},
        {{{176, 300}}, "LMDComboBox2", "", {{176, 300}, {236, 0}}},
        {{{188, 5}}, "LMDComboBox3", "Elite", {{188, 5}}},
        {{{188, 6}}, "LMDComboBox3", "", {{188, 6}}},
        {{{192, 0}}, "LMDComboBox4", "No Enemies", {{192, 0}}},
        {{{192, 1}}, "LMDComboBox4", "Every Minute", {{192, 1}}},
        {{{192, 10}}, "LMDComboBox4", "Every 10 Minutes", {{192, 10}}},
        {{{184, 3}}, "LMDComboBox5", "Spring", {{184, 3}}},
        {{{184, -1}}, "LMDComboBox5", "", {{184, -1}}},
        {{{180, 4}}, "LMDComboBox6", "Storm Pending", {{180, 4}}},
        {{{196, 0}}, "LMDComboBox7", "000 Hours", {{196, 0}}},
        {{{196, 12}}, "LMDComboBox7", "1200 Hours", {{196, 12}}},
        {{{196, 23}}, "LMDComboBox7", "2300 Hours", {{196, 23}}},
        {{{196, 24}}, "LMDComboBox7", "", {{196, 24}}},
    };
    for (const auto& row : rows) {
        // The first stored value is the one the list shows, so it identifies the row; a flag comes
        // second.
        SCOPED_TRACE(testing::Message() << row.list << " from " << row.stored.front().value);
        PageFixture fixture;
        for (const synthetic::TPrefsValue& value : row.stored)
            fixture.SetPrefs(value.offset, value.value);
        // Taken after the seeding, so that only changes made by the page count as differences.
        const std::string before = fixture.PrefsBytes();

        auto page = fixture.Show<TfFlyNow>();
        EXPECT_EQ(Shown(*page, row.list), row.shown);
        Save(*page);

        EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join(" | ").toStdString();
        const std::string after = fixture.PrefsBytes();
        for (const synthetic::TPrefsValue& value : row.written)
            EXPECT_EQ(test::Int32At(after, value.offset), value.value) << "offset " << value.offset;
        // The loop above checks just the row's own offsets. This compares the rest of the file as
        // well, so a stray write outside the page's fields is caught.
        EXPECT_TRUE(test::OnlyChangedWithin(before, after, kPageFields));
        // A completed load and save leave the file read-only. The short file test expects the
        // opposite after a load that stops.
        EXPECT_TRUE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
    }
}

// Picks planes with the keyboard on the closed list, so the page has to react to the control's own
// selection change.
TEST(TfFlyNow, PlanesPickedByTheUserAreStoredAsCodesWithTheirFlags)
{
    // Home selects position 0, which is Random, and Down moves on to Fokker E3 with code 0. End
    // reaches the last row, which differs by list: code 40 for the player and 42 for the enemy.
    const struct {
        const char* list;
        std::initializer_list<Qt::Key> keys;
        const char* shown;
        std::int32_t code;
        std::int32_t flag;
    } rows[] = {
        {"LMDComboBox1", {Qt::Key_Home}, "Random", 256, 1},
        {"LMDComboBox1", {Qt::Key_Home, Qt::Key_Down}, "Fokker E3", 0, 0},
        {"LMDComboBox1", {Qt::Key_End}, "Sopwith Snipe", 40, 0},
        {"LMDComboBox2", {Qt::Key_End}, "Bristol Fighter", 42, 0},
        {"LMDComboBox2", {Qt::Key_Home}, "Random", 256, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.shown);
        PageFixture fixture;
        // Selects the offsets: 172 and 232 for the player, 176 and 236 for the enemy. The last two
        // checks swap them to look at the list left alone.
        const bool player = std::string(row.list) == "LMDComboBox1";
        // Both flags start at 1, so a 0 found after the save was really written.
        fixture.SetPrefs({{172, 14}, {176, 14}, {232, 1}, {236, 1}}); // no choice in either list
        auto page = fixture.Show<TfFlyNow>();
        auto* list = Control<TComboBox>(*page, row.list);
        for (Qt::Key key : row.keys)
            QTest::keyClick(list, key);
        EXPECT_EQ(Shown(*page, row.list), row.shown);
        Save(*page);
        EXPECT_EQ(fixture.Prefs(player ? 172 : 176), row.code);
        EXPECT_EQ(fixture.Prefs(player ? 232 : 236), row.flag);
        EXPECT_EQ(fixture.Prefs(player ? 176 : 172), 14); // the other list kept its code...
        EXPECT_EQ(fixture.Prefs(player ? 236 : 232), 0);  // ...with a consistent flag
    }
}

// The plane rows by list position: the player list holds the first 23, the enemy list all.
const struct {
    const char* item;
    // The number saved at 172 or 176. It is not the position: position 2 is code 4, and codes such
    // as 14 and 17 have no row at all.
    std::int32_t code;
} kPlaneRows[] = {
    {"Random", 256},
    {"Fokker E3", 0},
    {"Albatros D2", 4},
    {"Halberstadt D2", 5},
    {"Albatros D3", 6},
    {"Albatros D5a", 8},
    {"Fokker Dr1", 10},
    {"Pfalz D3", 12},
    {"Fokker D7", 15},
    {"Pfalz D12", 16},
    {"Morane Bullet", 19},
    {"Nieuport 11", 20},
    {"Nieuport 17", 21},
    {"Spad 7", 23},
    {"Nieuport 24", 24},
    {"Spad 13", 27},
    {"Nieuport 28", 28},
    {"D.H.2", 30},
    {"Sopwith Pup", 33},
    {"Sopwith Triplane", 34},
    {"Sopwith Camel", 36},
    {"S.E.5a", 37},
    {"Sopwith Snipe", 40},
    {"Aviatik C.I", 1},
    {"Albatros C.III", 2},
    {"Roland C.II", 3},
    {"Rumpler C.IV", 7},
    {"Gotha G.IV", 9},
    {"Hannover CL.III", 11},
    {"Halberstadt CL.II", 13},
    {"Salmson 2a2", 25},
    {"Breguet 14", 26},
    {"B.E.2", 29},
    {"F.E.2b", 31},
    {"Sopwith Strutter", 32},
    {"R.E.8", 35},
    {"Airco DH.4", 38},
    {"Handley-Page 0/400", 39},
    {"Bristol Fighter", 42},
};
// The player list is a prefix of the table, ending with Sopwith Snipe at position 22. A plane for
// both lists goes before Aviatik C.I and raises this count; one added at the end reaches the enemy
// list alone.
constexpr int kPlayerRows = 23;

// Each list holds its rows' items, and choosing an item saves its row's code. (Loading a code
// walks the same rows; StoredValuesShowAndSaveBack samples it.)
TEST(TfFlyNow, PlaneListsHoldThePlaneCodeRows)
{
    PageFixture fixture;
    auto page = fixture.Show<TfFlyNow>();
    // The cast to int gives both tuples the same type, which the braced list needs in order to
    // compile.
    for (const auto& [name, offset, rows] : {std::tuple{"LMDComboBox1", 172u, kPlayerRows},
                                             std::tuple{"LMDComboBox2", 176u, int(std::size(kPlaneRows))}}) {
        TComboBox* list = Control<TComboBox>(*page, name);
        // Stops the test on a wrong count, since the loop below would otherwise ask for positions
        // the list lacks.
        ASSERT_EQ(list->count(), rows) << name;
        for (int position = 0; position < rows; ++position) {
            const auto& row = kPlaneRows[position];
            SCOPED_TRACE(testing::Message() << name << " " << row.item);
            EXPECT_EQ(list->itemText(position).toStdString(), row.item);
            list->SetItemIndex(position);
            // Saving after each choice means that later rounds write over the file the previous
            // save left read-only.
            Save(*page);
            EXPECT_EQ(fixture.Prefs(offset), row.code);
        }
    }
}

TEST(TfFlyNow, ListsAllowNoTypingAndStartWithoutAChoice)
{
    PageFixture fixture;
    // With no bytes at all, the first read, at 172, already fails, so the lists stay as they were
    // built.
    fixture.CutPrefs(0); // nothing loads
    auto page = fixture.Show<TfFlyNow>();
    for (const char* name : kLists) {
        EXPECT_FALSE(Control<TComboBox>(*page, name)->Typing()) << name;
        EXPECT_EQ(Shown(*page, name), "") << name;
    }
    EXPECT_EQ(Control<TComboBox>(*page, "LMDComboBox7")->toolTip().toStdString(),
              "Choose the hour of the day based on a 24 hour clock.\n12 is Noon.");
}

// Fields are read in a fixed order that differs from their order in the file, and the first one
// that fails ends the load. Lists after it stay without a choice even where their bytes are
// present.
TEST(TfFlyNow, ShortFileStopsTheLoadAtTheFirstFieldThatDoesNotFit)
{
    // Load order: 172, 176, 188, 192, 184, 180, 196.
    const struct {
        // The texts come from the fixture's default values: 36 at 172 is Sopwith Camel and 15 at
        // 176 is Fokker D7.
        const char* list;
        const char* shown;
    } lists[] = {
        {"LMDComboBox1", "Sopwith Camel"},   {"LMDComboBox2", "Fokker D7"}, {"LMDComboBox3", "Veteran"},
        {"LMDComboBox4", "Every 2 Minutes"}, {"LMDComboBox5", "Summer"},    {"LMDComboBox6", "Partly Cloudy"},
        {"LMDComboBox7", "1200 Hours"},
    };
    // A field fits when the length is at least its offset plus 4. At 176 bytes just 172 fits. At
    // 196 bytes the first six reads succeed, 192 ending exactly at the end, and the read at 196
    // fails.
    const struct {
        std::size_t length;
        std::size_t loaded; // lists in load order showing the file's values
    } rows[] = {
        {172, 0}, {176, 1}, {188, 2}, // 180 and 184 inside, yet read after 188
        {192, 3}, {196, 6},           // 196 beyond the end
        {200, 7},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "length " << row.length);
        PageFixture fixture;
        fixture.CutPrefs(row.length);
        auto page = fixture.Show<TfFlyNow>();
        for (std::size_t i = 0; i < std::size(lists); ++i)
            EXPECT_EQ(Shown(*page, lists[i].list), i < row.loaded ? lists[i].shown : "") << lists[i].list;
        if (row.loaded < std::size(lists)) {
            // Exactly one box, although several fields may be missing, because the load does not
            // go on after the first failure.
            ASSERT_EQ(fixture.boxes->errors.size(), 1);
            EXPECT_EQ(fixture.boxes->errors[0].toStdString(), InOutErrorText(ioerr::ReadBeyondEnd));
            EXPECT_FALSE(test::IsReadOnly(fixture.folder.Path(fixture.PrefsName())));
        } else {
            EXPECT_TRUE(fixture.boxes->Silent());
        }
    }
}

TEST(TfFlyNow, SaveAfterAFailedLoadWritesOnlyWhatItKnows)
{
    PageFixture fixture;
    fixture.CutPrefs(188); // player and enemy read, the rest not
    auto page = fixture.Show<TfFlyNow>();
    // Drops the box from the failed load, so the check after the save speaks for the save alone.
    fixture.boxes->Clear();
    Save(*page);
    EXPECT_TRUE(fixture.boxes->Silent()) << fixture.boxes->errors.join(" | ").toStdString();
    const std::string after = fixture.PrefsBytes();
    // The codes and flags are written (the file grows to hold the flags); the unread lists are not.
    ASSERT_EQ(after.size(), 240u);
    // The two codes read before the load stopped come back unchanged.
    EXPECT_EQ(test::Int32At(after, 172), 36);
    EXPECT_EQ(test::Int32At(after, 176), 15);
    // Neither 36 nor 15 is the random code 256, so both flags are 0. The one at 236 ends at byte
    // 240, which gives the new size.
    EXPECT_EQ(test::Int32At(after, 232), 0);
    EXPECT_EQ(test::Int32At(after, 236), 0);
    // 180 and 184 are left out because they lie within the first 188 bytes and still hold the
    // file's old values.
    for (std::uint32_t offset : {188u, 192u, 196u})
        EXPECT_EQ(test::Int32At(after, offset), 0) << "gap, never written: " << offset;
}

TEST(TfFlyNow, FillsThePageHostAndScalesItsControls)
{
    PageFixture fixture;
    // This is 1.25 times the 800 x 600 design size, so the button's corner at 750, 650 corresponds
    // to 600, 520 in the design.
    fixture.hostSize = QSize(1000, 750);
    auto page = fixture.Show<TfFlyNow>();
    EXPECT_EQ(page->size(), QSize(1000, 750));
    EXPECT_EQ(Control<TButton>(*page, "LMDButton1")->geometry(), QRect(750, 650, 191, 61));
}

TEST(TfFlyNow, OpenListsHaveRowsOf18PixelsAtDesignSize)
{
    PageFixture fixture;
    // At the design size nothing is scaled, so the 18 pixels are the unscaled row height.
    fixture.hostSize = QSize(800, 600);
    auto page = fixture.Show<TfFlyNow>();
    for (const char* name : kLists) {
        TComboBox* list = Control<TComboBox>(*page, name);
        // The list has to be open before its rows are measured, so that the view has been laid
        // out.
        list->showPopup();
        const QAbstractItemView* rows = list->view();
        for (int row : {0, list->count() - 1})
            EXPECT_EQ(rows->visualRect(rows->model()->index(row, 0)).height(), 18) << name << " row " << row;
        list->hidePopup();
    }
}

} // namespace
} // namespace roder
