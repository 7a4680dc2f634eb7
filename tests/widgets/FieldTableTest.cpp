// The field table walker over a real preferences file and a real INI file.
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "gamefiles/IniKeys.h"
#include "gamefiles/TIniFile.h"
#include "widgets/forms/FieldTable.h"
#include "platform/InOutError.h"
#include "platform/Files.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"

namespace roder {
namespace {

constexpr std::size_t FileSize = 256;

// The test prepares the file's contents in bytes with Put, WriteFile stores them on disk, and Load
// and Save run the field walker over that file. At then picks a number out of what ReadFile
// returns; bytes itself is not changed by a save, so it still holds the state before it.
struct TFieldTableFixture : ::testing::Test {
    TFieldTableFixture() : path(folder.filePath(QStringLiteral("rbprefs.dat")).toStdString())
    {
        bytes.assign(FileSize, '\0');
        // The value wraps at 256, and because 7 is odd all 256 bytes differ, so a number read from
        // the wrong offset is not mistaken for the right one.
        for (std::size_t i = 0; i < FileSize; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3); // filler a save must not touch
        list.SetItems({QStringLiteral("None"), QStringLiteral("Microsoft"), QStringLiteral("CH")});
        codes.SetItems({QStringLiteral("Random"), QStringLiteral("Fokker E3"), QStringLiteral("Albatros D2")});
        spin.SetRange(1, 512);
    }
    void Put(std::uint32_t offset, std::int32_t value)
    {
        // Copied byte by byte because the offset into the string need not suit the alignment of a
        // 32-bit integer.
        std::memcpy(&bytes[offset], &value, 4); // little-endian host
    }
    std::int32_t At(const std::string& file, std::uint32_t offset) const
    {
        std::int32_t value;
        std::memcpy(&value, &file[offset], 4);
        return value;
    }
    void WriteFile() const
    {
        // A save leaves the file read-only, so a test that writes it again after a save must lift
        // that first, as SaveRanksOrderTheSaveWalk does on its second pass. On the first call
        // there is no file yet.
        platform::SetReadOnly(path, false);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadFile() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void Load(std::span<TPrefsField> fields)
    {
        TPrefsFile file;
        file.Open(path);
        LoadFields(file, fields);
        file.Close();
    }
    // Also works on a file that an earlier save left read-only: LoadAndSaveEveryEncoding saves
    // twice in a row.
    void Save(std::span<TPrefsField> fields)
    {
        TPrefsFile file;
        file.Open(path);
        SaveFields(file, fields);
        file.Close();
    }

    // Declared before path, because members are initialised in this order and path is built from
    // the folder.
    QTemporaryDir folder;
    std::string path;
    std::string bytes;
    TCheckBox box;
    TSpinEdit spin;
    TTrackBar bar;
    TComboBox list;
    TComboBox codes;
};

TEST(FieldTable, SwitchLoadRules)
{
    const struct {
        TTicked rule;
        std::int32_t stored;
        bool ticked;
    } cases[] = {
        {TTicked::IfOne, 1, true},       {TTicked::IfOne, 100, false},    {TTicked::IfNonZero, 2, true},
        {TTicked::IfNonZero, 0, false},  {TTicked::IfZero, 0, true},      {TTicked::IfZero, 1, false},
        {TTicked::IfNotOne, 1, false},   {TTicked::IfNotOne, 2, true},    {TTicked::IfNotOne, 0, true},
        {TTicked::IfHundred, 100, true}, {TTicked::IfHundred, 99, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TickedBy(c.rule, c.stored), c.ticked) << static_cast<int>(c.rule) << " " << c.stored;
}

TEST_F(TFieldTableFixture, LoadAndSaveEveryEncoding)
{
    Put(4, 2);    // switch, inverted "exactly 1": ticked
    Put(8, 1000); // spin 1..512
    Put(12, -5);  // track bar
    Put(16, 2);   // list position
    Put(20, 4);   // plane code of "Albatros D2"
    Put(24, 77);  // constant, never read
    WriteFile();
    // The code list pairs rows with codes by position: "Random" is 256, "Fokker E3" is 0 and
    // "Albatros D2" is 4, so a stored 4 selects row 2. The flag at 28 has no control; a save
    // derives it from the number at offset 20.
    std::vector<TPrefsField> fields = {
        {4, Switch(&box, TTicked::IfNotOne, kZeroOne)},
        {8, Integer(&spin)},
        {12, Integer(&bar)},
        {16, ListPosition(&list)},
        {20, CodeList(&codes, {256, 0, 4})},
        {24, Constant(2)},
        {28, FlagIfEquals(20, 256)},
    };
    Load(fields);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(spin.Value(), 512);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(list.ItemIndex(), 2);
    EXPECT_EQ(codes.ItemIndex(), 2);

    Save(fields);
    // Starting from the bytes as first written means the whole-file comparison also covers every
    // byte between and after the fields.
    std::string expected = bytes;
    auto put = [&](std::uint32_t offset, std::int32_t v) { std::memcpy(&expected[offset], &v, 4); };
    // The stored 2 ticked the box under the "not 1" rule, and kZeroOne writes a ticked box as 0,
    // so the number changes although the user touched nothing. The spin value changes too, from
    // 1000 to the 512 it was held to.
    put(4, 0);
    put(8, 512);
    put(12, 0);
    put(16, 2);
    put(20, 4);
    put(24, 2);
    put(28, 0);
    EXPECT_EQ(ReadFile(), expected);
    bool readOnly = false;
    ASSERT_TRUE(platform::GetReadOnly(path, readOnly));
    EXPECT_TRUE(readOnly);

    codes.SetItemIndex(0); // "Random"
    Save(fields);
    // The list is saved before the flag, so the flag finds the new 256 at offset 20 and becomes 1.
    EXPECT_EQ(At(ReadFile(), 20), 256);
    EXPECT_EQ(At(ReadFile(), 28), 1);
}

TEST_F(TFieldTableFixture, ListsWithoutChoiceKeepTheStoredValue)
{
    Put(16, 7);  // outside the list
    Put(20, 14); // no row has code 14
    WriteFile();
    codes.SetItemIndex(1); // a code that matches no row leaves the list as it was
    std::vector<TPrefsField> fields = {
        {16, ListPosition(&list)},
        {20, CodeList(&codes, {256, 0, 4})},
        {28, FlagIfEquals(20, 256)},
    };
    Load(fields);
    EXPECT_EQ(list.ItemIndex(), -1);
    EXPECT_EQ(codes.ItemIndex(), 1);
    // With no row chosen in either list there is nothing to write, so 7 and 14 survive the save.
    // The flag is still written: 14 is not 256, which gives 0.
    codes.SetItemIndex(-1);
    Save(fields);
    const std::string saved = ReadFile();
    EXPECT_EQ(At(saved, 16), 7);
    EXPECT_EQ(At(saved, 20), 14);
    EXPECT_EQ(At(saved, 28), 0);
}

// A flag takes its source as the file holds it when the flag is saved: saved first, the flag
// sees the old code; saved after it, the new one.
TEST_F(TFieldTableFixture, SaveRanksOrderTheSaveWalk)
{
    codes.SetItemIndex(0); // "Random", code 256
    // With rank 0 the table order holds: the list writes 256, then the flag reads it and becomes
    // 1. With kSavedFirst the flag goes ahead of the list, reads the old 4 and becomes 0.
    for (const auto& [rank, flag] : {std::pair{0, 1}, std::pair{kSavedFirst, 0}}) {
        // Put back on each pass, since the save before it left 256 in the file.
        Put(20, 4); // "Albatros D2"
        WriteFile();
        std::vector<TPrefsField> fields = {
            {20, CodeList(&codes, {256, 0, 4})},
            {28, FlagIfEquals(20, 256), rank},
        };
        Save(fields);
        EXPECT_EQ(At(ReadFile(), 20), 256) << rank;
        EXPECT_EQ(At(ReadFile(), 28), flag) << rank;
    }
}

TEST_F(TFieldTableFixture, FailedLoadKeepsWhatWasSetBefore)
{
    // Ten bytes hold the field at 4 whole (bytes 4 to 7) but only two of the four bytes of the
    // field at 8.
    bytes.resize(10); // offset 8 is cut short
    Put(4, 1);
    WriteFile();
    // Both controls start with values the file would change, so the ticked box shows that the
    // first field was applied before the failure, and 100 shows that the second was not.
    box.setChecked(false);
    spin.SetValue(100);
    std::vector<TPrefsField> fields = {
        {4, Switch(&box, TTicked::IfOne, kOneZero)},
        {8, Integer(&spin)},
    };
    TPrefsFile file;
    file.Open(path);
    EXPECT_THROW(LoadFields(file, fields), TInOutError);
    EXPECT_TRUE(box.isChecked());
    EXPECT_EQ(spin.Value(), 100);
}

// A file of its own declared keys: two with a control, one without.
const TIniKey kNoise{"noise", 800, TIniRange{10, 2500}};
const TIniKey kBase{"base", 25, TIniRange{10, 2500}};
const TIniKey kInterval{"interval", 0.3, std::nullopt};
// The order here is the order of the saved lines. It differs from the order of the rows in the
// test below, so the two cannot be confused.
const TIniKey* const kKeys[] = {&kNoise, &kInterval, &kBase};

TEST_F(TFieldTableFixture, IniFieldsWalkTheDeclaredKeys)
{
    TIniFile ini(folder.path().toStdString() + "/test.ini", "baron");
    ini.WriteString("base", "5");
    ini.WriteString("interval", "7");
    TSpinEdit base, noise;
    base.SetRange(10, 2500);
    noise.SetRange(10, 2500);
    const TIniFields fields(kKeys, {{&kBase, &base}, {&kNoise, &noise}});
    fields.Load(ini);
    EXPECT_EQ(noise.Value(), 800); // missing: the default
    EXPECT_EQ(base.Value(), 10);   // clamped
    // The old file goes first, so the text compared below is the work of Save alone. The interval
    // has no control and comes out as its default 0.3, not as the 7 written earlier.
    std::remove(ini.Path().c_str());
    fields.Save(ini);
    std::ifstream in(ini.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "[baron]\r\nnoise=800\r\ninterval=0.3\r\nbase=10\r\n");
}

TEST_F(TFieldTableFixture, IniFieldsRejectATableThatDoesNotMatchTheKeys)
{
    TSpinEdit first, second, narrow;
    for (TSpinEdit* spin : {&first, &second})
        spin->SetRange(10, 2500);
    // Narrower than the 10 to 2500 that kBase declares, so that pairing is refused.
    narrow.SetRange(10, 100);
    const struct {
        const char* what;
        std::initializer_list<TIniField> rows;
    } cases[] = {
        {"a key without its control", {{&kNoise, &first}}},
        {"a key twice", {{&kNoise, &first}, {&kBase, &second}, {&kNoise, &second}}},
        {"a key without a control of its own", {{&kNoise, &first}, {&kBase, &second}, {&kInterval, &narrow}}},
        {"an undeclared key", {{&kNoise, &first}, {&kBase, &second}, {&simini::kGroundGunnerBase, &narrow}}},
        {"another range", {{&kNoise, &first}, {&kBase, &narrow}}},
    };
    for (const auto& c : cases)
        EXPECT_THROW(TIniFields(kKeys, c.rows), std::logic_error) << c.what;
    // The matching table is accepted, with no row for kInterval, so the refusals above come from
    // the mismatches and not from the keys themselves.
    EXPECT_NO_THROW(TIniFields(kKeys, {{&kNoise, &first}, {&kBase, &second}}));
}

} // namespace
} // namespace roder
