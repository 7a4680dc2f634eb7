// The rules of the setting rows over a real preferences file and a real INI file.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

#include "gamefiles/IniKeys.h"
#include "gamefiles/TIniFile.h"
#include "gamefiles/TInstallContext.h"
#include "gamefiles/TPrefsFile.h"
#include "platform/Files.h"
#include "platform/InOutError.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/forms/TSettingTable.h"

namespace roder {
namespace {

// Fields must end within this size. The failed save test uses the size itself as an offset, the
// first one past the end.
constexpr std::size_t FileSize = 256;

// Keeps an image of the preferences file in memory, which tests edit with Put and send to disk
// with WriteFile. Tables built from the row helpers then load and save that file through the
// install context, and ReadFile brings the result back for comparison.
struct TSettingRulesFixture : ::testing::Test {
    TSettingRulesFixture() : path(folder.filePath(QStringLiteral("rbprefs.dat")).toStdString())
    {
        bytes.assign(FileSize, '\0');
        for (std::size_t i = 0; i < FileSize; ++i)
            bytes[i] = static_cast<char>(i * 7 + 3); // filler a save must not touch
        install.PrefsPath = path;
        install.GameFolder = folder.path().toStdString() + "/";
    }
    // Changes only the image in memory; the file sees it after WriteFile. The four bytes must lie
    // within the image, since nothing here checks the offset.
    void Put(std::uint32_t offset, std::int32_t value)
    {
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
        // A finished save leaves the file read-only, and a test that writes it again could not
        // open it for writing without this. The stream is a temporary, so the data is flushed and
        // closed when its statement ends.
        platform::SetReadOnly(path, false);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string ReadFile() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    bool ReadOnly() const
    {
        bool readOnly = false;
        EXPECT_TRUE(platform::GetReadOnly(path, readOnly));
        return readOnly;
    }
    // The rows' controls on a page of their own.
    TSettingTable Table(const std::vector<TSetting>& rows)
    {
        // The table gets a bare pointer to the page, so the fixture owns the page and keeps it
        // until the test ends. Growing the vector moves the owning pointers but not the pages, and
        // controls of an earlier table stay valid.
        pages.push_back(std::make_unique<QWidget>());
        return TSettingTable(pages.back().get(), rows);
    }
    void Load(TSettingTable& table) { table.Load(install); }
    void Save(TSettingTable& table) { table.Save(install); }

    // The controls of the rows below, each made by its row.
    TSetting BoxRow(TPrefsStore store) { return {"Box", Box(&box), {}, {}, std::move(store), ""}; }
    TSetting SpinRow(TPrefsStore store)
    {
        return {"Spin", Spin(&spin, {.range = TSpinRange{1, 512}, .value = 0}), {}, {}, std::move(store), ""};
    }
    TSetting BarRow(TPrefsStore store) { return {"Bar", Bar(&bar), {}, {}, std::move(store), ""}; }
    TSetting ListRow(TPrefsStore store)
    {
        return {"List", List(&list, {"None", "Microsoft", "CH"}, false), {}, {}, std::move(store), ""};
    }
    // The names pair by position with the codes that the tests give to PrefsCode: with {256, 0,
    // 4}, "Random" is 256, "Fokker E3" is 0 and "Albatros D2" is 4.
    TSetting CodesRow(TPrefsStore store)
    {
        return {"Codes", List(&codes, {"Random", "Fokker E3", "Albatros D2"}, false), {}, {}, std::move(store), ""};
    }

    // Must stay declared before path, whose initializer asks the folder for a file name: members
    // are initialized in the order of declaration.
    QTemporaryDir folder;
    std::string path;
    std::string bytes;
    TInstallContext install;
    std::vector<std::unique_ptr<QWidget>> pages;
    // Null until a row that takes the pointer's address has been built into a table. Building
    // another table with the same row points it at the new control.
    TCheckBox* box = nullptr;
    TSpinEdit* spin = nullptr;
    TTrackBar* bar = nullptr;
    TComboBox* list = nullptr;
    TComboBox* codes = nullptr;
};

// The stored values include ones that tell similar rules apart: 100 does not tick IfOne, though it
// is not zero, and both 0 and 2 tick IfNotOne.
TEST(SettingRules, SwitchLoadRules)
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

TEST_F(TSettingRulesFixture, LoadAndSaveEveryEncoding)
{
    Put(4, 2);    // switch, inverted "exactly 1": ticked
    Put(8, 1000); // spin 1..512
    Put(12, -5);  // track bar
    Put(16, 2);   // list position
    Put(20, 4);   // plane code of "Albatros D2"
    Put(24, 77);  // constant, never read
    WriteFile();
    TSettingTable fields = Table({
        BoxRow(PrefsSwitch(4, TTicked::IfNotOne, kZeroOne)),
        SpinRow(PrefsValue(8)),
        BarRow(PrefsValue(12)),
        ListRow(PrefsPosition(16)),
        CodesRow(PrefsCode(20, {256, 0, 4})),
        StoredOnly(PrefsConstant(24, 2)),
        StoredOnly(PrefsFlag(28, 20, 256)),
    });
    // Values outside a control's range are pulled to its nearest end: 1000 becomes 512 and -5
    // becomes 0. Code 4 is third in the code list, so it selects index 2.
    Load(fields);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(spin->Value(), 512);
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(list->ItemIndex(), 2);
    EXPECT_EQ(codes->ItemIndex(), 2);

    Save(fields);
    // Comparing the whole file also proves that the filler between the fields survives. The
    // expected image starts from what was stored and changes only at the fields.
    std::string expected = bytes;
    auto put = [&](std::uint32_t offset, std::int32_t v) { std::memcpy(&expected[offset], &v, 4); };
    // The ticked box is written as 0 by kZeroOne, so the stored 2 does not come back even though
    // the tick is unchanged.
    put(4, 0);
    put(8, 512);
    put(12, 0);
    put(16, 2);
    put(20, 4);
    put(24, 2);
    // The flag is 1 only when the field at offset 20 holds 256. It holds 4 here.
    put(28, 0);
    EXPECT_EQ(ReadFile(), expected);
    bool readOnly = false;
    ASSERT_TRUE(platform::GetReadOnly(path, readOnly));
    EXPECT_TRUE(readOnly);

    codes->SetItemIndex(0); // "Random"
    // The save before this one left the file read-only, so Save has to lift that mark itself
    // before it writes.
    Save(fields);
    EXPECT_EQ(At(ReadFile(), 20), 256);
    EXPECT_EQ(At(ReadFile(), 28), 1);
}

TEST_F(TSettingRulesFixture, ListsWithoutChoiceKeepTheStoredValue)
{
    Put(16, 7);  // outside the list
    Put(20, 14); // no row has code 14
    WriteFile();
    TSettingTable fields = Table({
        ListRow(PrefsPosition(16)),
        CodesRow(PrefsCode(20, {256, 0, 4})),
        StoredOnly(PrefsFlag(28, 20, 256)),
    });
    codes->SetItemIndex(1); // a code that matches no row leaves the list as it was
    Load(fields);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(codes->ItemIndex(), 1);
    // With no row chosen there is no value to write, so both lists leave their fields alone: 7 and
    // 14 stay in the file. The flag is still worked out from the stored 14 and becomes 0.
    codes->SetItemIndex(-1);
    Save(fields);
    const std::string saved = ReadFile();
    EXPECT_EQ(At(saved, 16), 7);
    EXPECT_EQ(At(saved, 20), 14);
    EXPECT_EQ(At(saved, 28), 0);
}

// A flag takes its source as the file holds it when the flag is saved: saved first, the flag
// sees the old code; saved after it, the new one.
TEST_F(TSettingRulesFixture, SaveRanksOrderTheSaveWalk)
{
    // With rank 0 the table order holds: the code row writes 256 first and the flag becomes 1.
    // With kSavedFirst the flag is saved ahead of the row above it, still finds 4 and becomes 0.
    for (const auto& [rank, flag] : {std::pair{0, 1}, std::pair{kSavedFirst, 0}}) {
        // Each pass needs the old code back in the file, or the second would start from the 256
        // saved by the first.
        Put(20, 4); // "Albatros D2"
        WriteFile();
        TPrefsStore flagStore = PrefsFlag(28, 20, 256);
        flagStore.saveRank = rank;
        TSettingTable fields = Table({CodesRow(PrefsCode(20, {256, 0, 4})), StoredOnly(flagStore)});
        codes->SetItemIndex(0); // "Random", code 256
        Save(fields);
        EXPECT_EQ(At(ReadFile(), 20), 256) << rank;
        EXPECT_EQ(At(ReadFile(), 28), flag) << rank;
    }
}

TEST_F(TSettingRulesFixture, FailedLoadKeepsWhatWasSetBefore)
{
    // The switch at offset 4 is still whole, but only two of the four bytes at offset 8 remain.
    // The load therefore sets the box and then throws at the spin, which keeps its 100.
    bytes.resize(10); // offset 8 is cut short
    Put(4, 1);
    WriteFile();
    TSettingTable fields = Table({
        BoxRow(PrefsSwitch(4, TTicked::IfOne, kOneZero)),
        SpinRow(PrefsValue(8)),
    });
    box->setChecked(false);
    spin->SetValue(100);
    EXPECT_THROW(Load(fields), TInOutError);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(spin->Value(), 100);
    EXPECT_FALSE(ReadOnly()); // closed only by a walk that finished
}

// A save that fails part way leaves the fields written before it, and the file writable.
TEST_F(TSettingRulesFixture, FailedSaveLeavesTheFileWritable)
{
    // The order of the rows below matters: the switch is written, the flag throws while reading
    // its source, and the spin row after it is never reached.
    WriteFile();
    TSettingTable fields = Table({
        BoxRow(PrefsSwitch(4, TTicked::IfOne, kOneZero)),
        StoredOnly(PrefsFlag(8, FileSize, 1)), // its source lies beyond the end
        SpinRow(PrefsValue(12)),
    });
    box->setChecked(true);
    spin->SetValue(300);
    EXPECT_THROW(Save(fields), TInOutError);
    const std::string saved = ReadFile();
    EXPECT_EQ(At(saved, 4), 1);
    // Neither the flag's own field at 8 nor the spin's at 12 was written.
    EXPECT_EQ(saved.substr(8), bytes.substr(8));
    EXPECT_FALSE(ReadOnly());

    // A failed save must not block a later one: a table without the bad row saves the same file
    // and closes it.
    fields = Table({BoxRow(PrefsSwitch(4, TTicked::IfOne, kOneZero))});
    Save(fields);
    EXPECT_TRUE(ReadOnly());
}

// A file of its own declared keys: two with a control, one without.
const TIniKey kNoise{"noise", 800, TIniRange{10, 2500}};
const TIniKey kBase{"base", 25, TIniRange{10, 2500}};
const TIniKey kInterval{"interval", 0.3, std::nullopt};
// A save writes the keys in this order, whatever the order of the table's rows.
const TIniKey* const kKeys[] = {&kNoise, &kInterval, &kBase};

// The keys above in test.ini of the game folder.
TIniFileKeys TestIni()
{
    // The folder is joined to the name as it is, so it must end in a slash, as the fixture's
    // GameFolder does.
    return {kKeys, [](const std::string& folder) { return std::make_shared<TIniFile>(folder + "test.ini", "baron"); }};
}

TEST_F(TSettingRulesFixture, IniFieldsWalkTheDeclaredKeys)
{
    TIniFile ini(folder.path().toStdString() + "/test.ini", "baron");
    ini.WriteString("base", "5");
    ini.WriteString("interval", "7");
    TSpinEdit* base = nullptr;
    TSpinEdit* noise = nullptr;
    const TSetting rows[] = {
        {"Base", Spin(&base, {.value = 100}), {}, {}, Ini(kBase), ""},
        {"Noise", Spin(&noise, {.value = 100}), {}, {}, Ini(kNoise), ""},
    };
    QWidget page;
    TSettingTable fields(&page, rows, TestIni());
    Load(fields);                   // no preferences field: only the INI file
    EXPECT_EQ(noise->Value(), 800); // missing: the default
    EXPECT_EQ(base->Value(), 10);   // clamped
    // With the old file gone, all that is read back below was written by Save. The interval has no
    // control and comes out as its default 0.3, not as the 7 that was stored before the load.
    std::remove(ini.Path().c_str());
    Save(fields);
    std::ifstream in(ini.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
              "[baron]\r\nnoise=800\r\ninterval=0.3\r\nbase=10\r\n");
}

TEST_F(TSettingRulesFixture, IniFieldsRejectATableThatDoesNotMatchTheKeys)
{
    TSpinEdit* control = nullptr;
    // Without a range of its own a row is accepted for its key. An explicit range has to equal the
    // key's: 10 to 100 is refused for a key declared with 10 to 2500.
    const auto row = [&](const TIniKey& key, std::optional<TSpinRange> range = std::nullopt) {
        return TSetting{"S", Spin(&control, {.range = range}), {}, {}, Ini(key), ""};
    };
    const struct {
        const char* what;
        std::vector<TSetting> rows;
    } cases[] = {
        {"a key without its control", {row(kNoise)}},
        {"a key twice", {row(kNoise), row(kBase), row(kNoise)}},
        {"a key without a control of its own", {row(kNoise), row(kBase), row(kInterval)}},
        {"an undeclared key", {row(kNoise), row(kBase), row(simini::kGroundGunnerBase)}},
        {"another range", {row(kNoise), row(kBase, TSpinRange{10, 100})}},
    };
    for (const auto& c : cases) {
        QWidget page;
        // The constructor itself does the check, so a bad table fails before any load or save.
        EXPECT_THROW(TSettingTable(&page, c.rows, TestIni()), std::logic_error) << c.what;
    }
    QWidget page;
    // The interval has no row here and the table is still accepted; giving it one is among the
    // refused cases above.
    const TSetting good[] = {row(kNoise), row(kBase)};
    EXPECT_NO_THROW(TSettingTable(&page, good, TestIni()));
}

} // namespace
} // namespace roder
