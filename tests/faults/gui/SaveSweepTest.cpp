// Every save of the panel with each of its file calls failing in turn: the pages'
// preferences saves, the map icon window, the graphics save through the object data
// file to roder.ini, the gameplay save through its rb2sim.ini writes, and the two
// executable windows. The folder each run starts from differs from what the save
// writes in every field, so a field written or not shows in its bytes.
#include <gtest/gtest.h>

#include <QTest>

#include <sys/stat.h>

#include <functional>
#include <iostream>
#include <memory>

#include "Sweep.h"
#include "gamefiles/TIniFile.h"
#include "pages/PageTestSupport.h"
#include "pages/TForm4.h"
#include "pages/TForm8.h"
#include "pages/TfFlyNow.h"
#include "pages/TfMusic.h"
#include "pages/Tfgameplay.h"
#include "patches/TExePatchFile.h"
#include "patchwindows/TForm5.h"
#include "patchwindows/TForm6.h"
#include "widgets/controls/TButton.h"
#include "widgets/controls/TCheckBox.h"

namespace roder {
namespace {

using test::OpenWindow;
using test::PageFixture;
using test::ShowPage;

// The starting state: the prefs file with every byte inverted and read-only, the INI
// keys the saves write at 0 (rb2sim.ini with a mode of its own), the executable's
// table values one higher; an object data file of the records that cover every rule
// (the rest would only repeat their calls).
void PrepareStart(const PageFixture& fixture)
{
    const auto& records = synthetic::SyntheticObjRecords();
    fixture.WriteFile(
        synthetic::ObjDatName,
        synthetic::ObjDatBytes({records.begin(), records.begin() + std::min<std::size_t>(records.size(), 12)}));

    std::string prefs = fixture.PrefsBytes();
    for (char& c : prefs)
        c = static_cast<char>(~c);
    fixture.WriteFile(fixture.PrefsName(), prefs);
    ::chmod(fixture.folder.Path(fixture.PrefsName()).c_str(), 0444);

    std::string sim = synthetic::SyntheticSimIniText();
    for (const char* key :
         {"groundgunnernoise", "groundgunnerbase", "groundgunnerconvergence", "tailgunnernoise", "tailgunnerbase",
          "tailgunnerconvergence", "prefspanicchance", "prefspanictime", "bulletmassfactor", "takeoffinterval",
          "prefsExpHard", "prefsExpEasy", "prefsGHard", "prefsGEasy"})
        sim = IniSetValue(sim, "baron", key, "0");
    fixture.WriteFile(synthetic::SimIniName, sim);
    ::chmod(fixture.folder.Path(synthetic::SimIniName).c_str(), 0640);

    if (!fixture.folder.Exists("baron.exe"))
        return;
    std::string exe = fixture.folder.Read("baron.exe");
    for (std::uint32_t i = 0; i < synthetic::MissionValueCount; ++i)
        test::PutFloat(exe, MissionTableOffset + 4 * i, test::FloatAt(exe, MissionTableOffset + 4 * i) + 1);
    for (const synthetic::TGunnerValue& value : synthetic::DefaultGunnerTable)
        test::PutFloat(exe, value.offset, value.value + 1);
    fixture.WriteFile("baron.exe", exe);
}

// The text of every box the save showed; a box other than the error box is marked.
std::string PressSave(const PageFixture& fixture, const QWidget& window)
{
    fixture.boxes->Clear();
    QTest::mouseClick(test::Control<TButton>(window, "LMDButton1"), Qt::LeftButton);
    QStringList texts = fixture.boxes->errors;
    for (const QString& text : fixture.boxes->warnings + fixture.boxes->informations)
        texts << QStringLiteral("[other box] ") + text;
    return texts.join(QStringLiteral("\n")).toStdString();
}

struct TSaveRow {
    const char* name;
    bool executable; // the window works on baron.exe, which the others leave out
    // Makes and shows the window on the synthetic folder (which it loads), before the
    // starting state is prepared.
    std::function<std::unique_ptr<QWidget>(PageFixture&)> open;
};

const TSaveRow kSaves[] = {
    {"graphics", false, ShowPage<TForm4>},
    {"gameplay", false, ShowPage<Tfgameplay>},
    {"sound", false, ShowPage<TfMusic>},
    {"flynow", false, ShowPage<TfFlyNow>},
    {"mapicons", false,
     [](PageFixture& fixture) {
         auto window = OpenWindow<TForm8>(fixture);
         QTest::mouseClick(test::Control<TCheckBox>(*window, "LMDCheckBox1"), Qt::LeftButton);
         return window;
     }},
    {"missions", true, OpenWindow<TForm5>},
    {"gunnerarcs", true, OpenWindow<TForm6>},
};

void PrintTo(const TSaveRow& row, std::ostream* out)
{
    *out << row.name;
}

class SaveSweep : public ::testing::TestWithParam<TSaveRow> {
protected:
    static void SetUpTestSuite() { test::faults::PreferRamDisk(); }
};

TEST_P(SaveSweep, UnderEveryFailingCall)
{
    const TSaveRow& row = GetParam();
    synthetic::TSyntheticOptions options;
    if (!row.executable)
        options.exeNames.clear();
    PageFixture fixture(test::TMode::SinglePlayer, options);
    const std::unique_ptr<QWidget> window = row.open(fixture);
    PrepareStart(fixture);
    const test::faults::TFolderState start = test::faults::ReadFolderState(fixture.folder.Root());
    const test::faults::TSweepPath path{
        row.name,
        [&] { test::faults::RestoreFolderState(fixture.folder.Root(), start); },
        [&] { return PressSave(fixture, *window); },
    };
    const test::faults::TSweepFigures figures = test::faults::Sweep(fixture.folder.Root(), path);
    std::cout << row.name << ": " << figures.Summary() << "\n";
    EXPECT_EQ(figures.wrong, 0u) << testing::PrintToString(figures.wrongRuns);
    EXPECT_GT(figures.failed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveSweep, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<TSaveRow>& info) { return std::string(info.param.name); });

// A page's load reads each INI file it shows once, however many of its keys it shows.
TEST(PageLoad, EachIniFileIsOpenedOnce)
{
    const struct {
        const char* name;
        const char* ini;
        std::function<std::unique_ptr<QWidget>(PageFixture&)> open;
    } rows[] = {
        {"gameplay", synthetic::SimIniName, ShowPage<Tfgameplay>},
        {"graphics", synthetic::PanelIniName, ShowPage<TForm4>},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        synthetic::TSyntheticOptions options;
        options.panelIni = true;
        PageFixture fixture(test::TMode::SinglePlayer, options);
        std::size_t opens = 0;
        {
            test::faults::TFaultScope scope(fixture.folder.Root());
            const std::unique_ptr<QWidget> page = row.open(fixture);
            for (const test::faults::TCallRecord& call : scope.Calls())
                opens += call.call == test::faults::TCall::Open && call.path == fixture.folder.Path(row.ini);
        }
        EXPECT_EQ(opens, 1u);
    }
}

} // namespace
} // namespace roder
