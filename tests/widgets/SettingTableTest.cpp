// A page's setting rows over a real preferences file and a real INI file: the controls the
// rows make, what loads and saves walk, and the rows that cannot work.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QWidget>

#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "gamefiles/IniKeys.h"
#include "gamefiles/TIniFile.h"
#include "gamefiles/TInstallContext.h"
#include "gamefiles/TPrefsFile.h"
#include "platform/Files.h"
#include "platform/InOutError.h"
#include "widgets/controls/Styling.h"
#include "widgets/controls/TCheckBox.h"
#include "widgets/controls/TComboBox.h"
#include "widgets/controls/TLabel.h"
#include "widgets/controls/TSpinEdit.h"
#include "widgets/controls/TTrackBar.h"
#include "widgets/forms/TSettingTable.h"

namespace roder {
namespace {

// Builds setting tables from rows, each joining a control, its label and the place its value is
// stored, and follows values from file to control and back. The fixture prepares a small binary
// preferences file in a temporary folder, and INI values go through a list of keys. A table makes
// its controls when constructed, so a row that cannot work is refused there. Fields can be
// withdrawn after that, before the load that hides their rows.
const TIniKey kNoise{"noise", 800, TIniRange{10, 2500}};
// Without a range the key can be saved, but no control may show it.
const TIniKey kInterval{"interval", 0.3, std::nullopt};
// The order here is the order of the lines in a saved INI file.
const TIniKey* const kKeys[] = {&kNoise, &kInterval};

// The keys above in test.ini of the folder.
TIniFileKeys TestIni(const QTemporaryDir& folder)
{
    return {kKeys, [path = folder.path().toStdString() + "/test.ini"](const std::string&) {
                return std::make_shared<TIniFile>(path, "baron");
            }};
}

struct TSettingTableFixture : ::testing::Test {
    TSettingTableFixture() : path(folder.filePath(QStringLiteral("rbprefs.dat")).toStdString())
    {
        bytes.assign(64, '\0');
        // The multiplier is odd, so the 64 bytes all differ even where they wrap past 255. A write
        // at the wrong offset therefore shows up in a comparison.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 5 + 1); // filler a save must not touch
    }
    // Copies the value in the machine's own byte order. The offset is not checked: offset + 4 must
    // not exceed the size of the image.
    void Put(std::uint32_t offset, std::int32_t value) { std::memcpy(&bytes[offset], &value, 4); }
    std::string ReadFile() const
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    void WriteFile() const
    {
        // A read-only file could not be opened for writing, and the stream would fail without
        // throwing, leaving the old contents for the test to read.
        platform::SetReadOnly(path, false);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }
    void Load(TSettingTable& table) const
    {
        TPrefsFile file;
        file.Open(path);
        table.LoadPrefs(file);
        file.Close();
    }
    void Save(TSettingTable& table) const
    {
        TPrefsFile file;
        file.Open(path);
        table.SavePrefs(file);
        file.Close();
    }

    // A check box at 100, 12 and a spin edit (1 to 512) at 100, 30, each with its label.
    TSetting BoxRow(TPrefsStore store)
    {
        return {"Box", Box(&box), Label("BoxLabel", "Box", {8, 10}, &boxLabel), QRect(100, 12, 23, 22), store, ""};
    }
    TSetting SpinRow(TPrefsStore store)
    {
        return {"Spin",
                Spin(&spin, {.range = TSpinRange{1, 512}, .arrowStep = 1, .pageStep = 10, .value = 100}),
                Label("SpinLabel", "Spin", {8, 30}),
                QRect(100, 30, 84, 26),
                store,
                ""};
    }

    QTemporaryDir folder;
    std::string path;
    std::string bytes;
    QWidget page;
    // The table fills these pointers in when it makes the controls. The controls belong to the
    // widget the table was built on, so a pointer is good only while that widget lives.
    TCheckBox* box = nullptr;
    TSpinEdit* spin = nullptr;
    TSpinEdit* noise = nullptr;
    TLabel* boxLabel = nullptr;
};

TEST_F(TSettingTableFixture, RowsMakeTheirLabelledControls)
{
    const TSetting rows[] = {
        {"Box", Box(&box), Label("BoxLabel", "Two\nLines", {8, 10}, &boxLabel), QRect(100, 12, 23, 22),
         PrefsSwitch(4, TTicked::IfOne, kOneZero), "The box's hint."},
        {"Noise", Spin(&noise, {.arrowStep = 10, .pageStep = 100, .value = 300}),
         Label("NoiseLabel", "Noise", {8, 50}, Qt::red), QRect(100, 50, 84, 26), Ini(kNoise), ""},
    };
    TSettingTable table(&page, rows, TestIni(folder));

    ASSERT_EQ(page.findChild<TCheckBox*>("Box"), box);
    EXPECT_EQ(box->geometry(), QRect(100, 12, 23, 22));
    EXPECT_EQ(box->accessibleName(), "Two Lines"); // named by its label, on one line
    EXPECT_EQ(box->toolTip(), "The box's hint.");
    ASSERT_EQ(page.findChild<TLabel*>("BoxLabel"), boxLabel);
    EXPECT_EQ(boxLabel->text(), "Two\nLines");
    EXPECT_EQ(boxLabel->pos(), QPoint(8, 10));
    ASSERT_EQ(page.findChild<TSpinEdit*>("Noise"), noise);
    EXPECT_EQ(noise->MinValue(), 10); // the key's range
    EXPECT_EQ(noise->MaxValue(), 2500);
    EXPECT_EQ(noise->Value(), 300);
    EXPECT_EQ(noise->ArrowStep(), 10);
    EXPECT_EQ(noise->PageStep(), 100);
    EXPECT_EQ(TextColor(page.findChild<TLabel*>("NoiseLabel")), QColor(Qt::red));
}

// A key's control shows the key's default until a row names its own value; a label can end
// at its place, centred on its control, and a row can name its control without a label.
TEST_F(TSettingTableFixture, RowsTakeTheKeysDefaultAndTheirLabelsPlaces)
{
    TSpinEdit* other = nullptr;
    const TSetting rows[] = {
        {"Noise",
         Spin(&noise, {.arrowStep = 10, .pageStep = 100}),
         {.name = "NoiseLabel", .text = "Noise", .place = {90, 0}, .anchor = TLabelAnchor::RightEnd},
         QRect(100, 50, 84, 26),
         Ini(kNoise),
         ""},
        {"Other", Spin(&other, {.range = TSpinRange{1, 9}, .value = 4}), Named("Other Noise"), QRect(200, 50, 84, 26),
         PrefsValue(4), ""},
    };
    TSettingTable table(&page, rows, TestIni(folder));
    EXPECT_EQ(noise->Value(), 800);
    const auto* label = page.findChild<TLabel*>("NoiseLabel");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->geometry().right() + 1, 90);
    EXPECT_EQ(label->geometry().center().y(), QRect(100, 50, 84, 26).center().y());
    EXPECT_EQ(noise->accessibleName(), "Noise");
    EXPECT_EQ(other->accessibleName(), "Other Noise");
    EXPECT_EQ(page.findChildren<TLabel*>().size(), 1);
}

// The boxes of one 16-bit word: one read and one write of it, at the first of them; the bits
// no box shows pass through as read, and are 0 before any load.
TEST_F(TSettingTableFixture, BitsOfOneWordAreReadAndWrittenTogether)
{
    TCheckBox* low = nullptr;
    TCheckBox* high = nullptr;
    const TSetting rows[] = {
        {"Low", Box(&low), {}, {}, PrefsBit(2, 0), ""},
        SpinRow(PrefsValue(8)),
        {"High", Box(&high), {}, {}, PrefsBit(2, 11), ""},
    };
    TSettingTable table(&page, rows);
    EXPECT_EQ(table.Bits(2), 0x0801); // made ticked
    high->setChecked(false);
    EXPECT_EQ(table.Bits(2), 0x0001);

    bytes[2] = '\x04';
    bytes[3] = '\xF8'; // bits 2 and 11 to 15
    WriteFile();
    Load(table);
    EXPECT_FALSE(low->isChecked());
    EXPECT_TRUE(high->isChecked());
    EXPECT_EQ(table.Bits(2), 0xF804);
    low->setChecked(true);
    high->setChecked(false);
    Save(table);
    std::string expected = bytes;
    expected[2] = '\x05';
    expected[3] = '\xF0';
    std::memcpy(&expected[8], "\x00\x02\x00\x00", 4); // 512, the spin's clamped load
    EXPECT_EQ(ReadFile(), expected);

    // A word cut short fails at the first of its rows: nothing of it is set.
    bytes.resize(3);
    WriteFile();
    EXPECT_THROW(Load(table), TInOutError);
    EXPECT_TRUE(low->isChecked());
    EXPECT_EQ(table.Bits(2), 0xF005); // as saved
    EXPECT_THROW(table.Bits(8), std::logic_error);
}

// Preferences rows in row order, save ranks first; the INI rows walk the file's keys.
TEST_F(TSettingTableFixture, LoadAndSaveWalkTheRows)
{
    Put(4, 1);
    Put(8, 9999);
    WriteFile();
    const TSetting rows[] = {
        BoxRow(PrefsSwitch(4, TTicked::IfOne, kHundredZero)),
        SpinRow(PrefsValue(8)),
        StoredOnly(PrefsConstant(12, 2, kSavedFirst)),
        {"Noise", Spin(&noise, {.arrowStep = 10, .pageStep = 100, .value = 100}), Label("NoiseLabel", "Noise", {8, 50}),
         QRect(100, 50, 84, 26), Ini(kNoise), ""},
    };
    TSettingTable table(&page, rows, TestIni(folder));
    Load(table);
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(spin->Value(), 512);

    Save(table);
    std::string expected = bytes;
    const auto put = [&](std::uint32_t offset, std::int32_t v) { std::memcpy(&expected[offset], &v, 4); };
    put(4, 100);
    put(8, 512);
    put(12, 2);
    EXPECT_EQ(ReadFile(), expected);

    TIniFile ini(folder.path().toStdString() + "/test.ini", "baron");
    ini.WriteString("noise", "5");
    table.LoadIni(ini);
    EXPECT_EQ(noise->Value(), 10);
    table.SaveIni(ini);
    std::ifstream in(ini.Path(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "[baron]\r\nnoise=10\r\ninterval=0.3\r\n");
}

// A page's own steps run where the files stand as they say: its fields while the preferences
// file is open, its recomputation once that file is closed (read-only again) and before the
// INI file is written; a refusal after the controls are read writes nothing.
TEST_F(TSettingTableFixture, APagesOwnStepsRunBetweenTheFileSteps)
{
    WriteFile();
    const TSetting rows[] = {
        BoxRow(PrefsSwitch(4, TTicked::IfOne, kHundredZero)),
        {"Noise", Spin(&noise, {.arrowStep = 10, .pageStep = 100}), {}, QRect(100, 50, 84, 26), Ini(kNoise), ""},
    };
    TSettingTable table(&page, rows, TestIni(folder));
    TInstallContext install;
    install.PrefsPath = path;
    install.GameFolder = folder.path().toStdString() + "/";
    const std::string iniPath = folder.filePath(QStringLiteral("test.ini")).toStdString();
    const auto readOnly = [&] {
        bool value = false;
        EXPECT_TRUE(platform::GetReadOnly(path, value));
        return value;
    };
    std::vector<std::string> steps;

    EXPECT_FALSE(table.Save(install, {.mayWrite = [&] {
                                steps.push_back("asked");
                                return false;
                            }}));
    EXPECT_EQ(ReadFile(), bytes);
    EXPECT_FALSE(std::ifstream(iniPath).good());

    ASSERT_TRUE(table.Save(install, {.prefs =
                                         [&](TPrefsFile& prefs) {
                                             steps.push_back("own field, read-only " + std::to_string(readOnly()));
                                             prefs.WriteInt32(20, 7);
                                         },
                                     .afterPrefs =
                                         [&] {
                                             steps.push_back("recomputed, read-only " + std::to_string(readOnly()) +
                                                             ", INI written " +
                                                             std::to_string(std::ifstream(iniPath).good()));
                                         }}));
    EXPECT_EQ(steps,
              (std::vector<std::string>{"asked", "own field, read-only 0", "recomputed, read-only 1, INI written 0"}));
    std::int32_t at20 = 0;
    std::memcpy(&at20, &ReadFile()[20], 4);
    EXPECT_EQ(at20, 7);
    EXPECT_TRUE(std::ifstream(iniPath).good());
}

// A withdrawn row stays shown until a load reaches it; then it is hidden, and its field is
// neither read nor written.
TEST_F(TSettingTableFixture, AWithdrawnRowGoesWhenTheLoadReachesIt)
{
    // A box that read this 0 would be unticked, so a box still ticked after the load proves that
    // its field was skipped.
    Put(4, 0);
    bytes.resize(8); // the field after it, at 8, is cut short
    WriteFile();
    const TSetting rows[] = {BoxRow(PrefsSwitch(4, TTicked::IfOne, kOneZero)), SpinRow(PrefsValue(8))};
    for (std::uint32_t withdrawn : {4u, 8u}) {
        SCOPED_TRACE(withdrawn);
        // A new parent for each turn: the controls of the previous turn go with the old one, and
        // box and spin are set again by the new table.
        QWidget shown;
        TSettingTable table(&shown, rows);
        table.Withdraw(withdrawn);
        shown.show();
        EXPECT_FALSE(box->isHidden());
        EXPECT_FALSE(spin->isHidden());

        TPrefsFile file;
        file.Open(path);
        if (withdrawn == 4u) {
            // With the field at 4 withdrawn, the load goes on to the one at 8, where the file has
            // already ended.
            EXPECT_THROW(table.LoadPrefs(file), TInOutError); // the row at 8 is still read
            EXPECT_TRUE(box->isHidden());
            EXPECT_TRUE(boxLabel->isHidden());
            EXPECT_TRUE(box->isChecked()); // not read
            EXPECT_FALSE(spin->isHidden());
        } else {
            table.LoadPrefs(file);
            EXPECT_FALSE(box->isChecked());
            EXPECT_TRUE(spin->isHidden());
            EXPECT_TRUE(shown.findChild<TLabel*>("SpinLabel")->isHidden());
        }
        // A tick would be saved as 1. The field at 4 therefore stays 0 if its row is withdrawn and
        // becomes 1 if it is not.
        box->setChecked(true);
        table.SavePrefs(file);
        file.Close();
        const std::string saved = ReadFile();
        std::int32_t at4 = 0;
        std::memcpy(&at4, &saved[4], 4);
        EXPECT_EQ(at4, withdrawn == 4u ? 0 : 1);
        EXPECT_EQ(saved.size(), withdrawn == 4u ? 12u : 8u); // a write at 8 lengthens the file
        // The first turn left 12 bytes behind. The 8-byte image is put back so that the field at 8
        // is absent again in the second turn.
        WriteFile();
    }
}

TEST_F(TSettingTableFixture, RowsThatCannotWorkAreRefused)
{
    TComboBox* list = nullptr;
    TTrackBar* bar = nullptr;
    const struct {
        const char* what;
        TSetting row;
    } cases[] = {
        {"a switch on a spin edit",
         {"S",
          Spin(&spin, {.range = TSpinRange{1, 9}, .arrowStep = 1, .pageStep = 1, .value = 1}),
          {},
          {},
          PrefsSwitch(4, TTicked::IfOne, kOneZero),
          ""}},
        {"a value on a list", {"L", List(&list, {"a"}, false), {}, {}, PrefsValue(4), ""}},
        {"a list position on a check box", {"B", Box(&box), {}, {}, PrefsPosition(4), ""}},
        {"a code on a track bar", {"T", Bar(&bar), {}, {}, PrefsCode(4, {1}), ""}},
        {"a constant with a control", {"B", Box(&box), {}, {}, PrefsConstant(4, 2), ""}},
        {"a stored value without its control", {nullptr, {}, {}, {}, PrefsValue(4), ""}},
        {"a key's control with a range of its own",
         {"S",
          Spin(&spin, {.range = TSpinRange{1, 9}, .arrowStep = 1, .pageStep = 1, .value = 1}),
          {},
          {},
          Ini(kNoise),
          ""}},
        {"a key no control may show",
         {"S", Spin(&spin, {.arrowStep = 1, .pageStep = 1, .value = 1}), {}, {}, Ini(kInterval), ""}},
        {"a key on a check box", {"B", Box(&box), {}, {}, Ini(kNoise), ""}},
        {"a prefs spin edit without a range",
         {"S", Spin(&spin, {.arrowStep = 1, .pageStep = 1, .value = 1}), {}, {}, PrefsValue(4), ""}},
        {"a prefs spin edit without a value",
         {"S", Spin(&spin, {.range = TSpinRange{1, 9}}), {}, {}, PrefsValue(4), ""}},
        {"a bit on a spin edit",
         {"S", Spin(&spin, {.range = TSpinRange{1, 9}, .value = 1}), {}, {}, PrefsBit(4, 0), ""}},
        {"a bit beyond the word", {"B", Box(&box), {}, {}, PrefsBit(4, 16), ""}},
        {"a float on a whole-number spin edit",
         {"S", Spin(&spin, {.range = TSpinRange{1, 9}, .value = 1}), {}, {}, ExeFloat(4), ""}},
        {"a float on a check box", {"B", Box(&box), {}, {}, ExeFloat(4), ""}},
    };
    for (const auto& c : cases) {
        QWidget page;
        EXPECT_THROW(TSettingTable(&page, {&c.row, 1}, TestIni(folder)), std::logic_error) << c.what;
    }
    const TSetting row = BoxRow(PrefsSwitch(4, TTicked::IfOne, kOneZero));
    TSettingTable table(&page, {&row, 1});
    EXPECT_THROW(table.Withdraw(8), std::logic_error) << "a field no row stores";
}

} // namespace
} // namespace roder
