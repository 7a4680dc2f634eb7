// Every way the core saves a file, with each of its file calls failing in turn, on POSIX
// through the C library and on Windows through the Win32 calls: the preferences file
// written in place between its read-only attribute's steps, an INI replaced and one made
// afresh, the executable changed with its backup made and with one already there, and
// the detail distances written back to the object data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>

#include "Sweep.h"
#include "gamefiles/DetailDistances.h"
#include "gamefiles/TIniFile.h"
#include "gamefiles/TPanelIniFile.h"
#include "gamefiles/TPrefsFile.h"
#include "gamefiles/TSimIniFile.h"
#include "patches/TExePatchFile.h"
#include "platform/InOutError.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

namespace fs = std::filesystem;

bool NobodyHoldsIt(const std::string&)
{
    return false;
}

void ReadOnly(const std::string& path)
{
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

struct TCoreSave {
    const char* name;
    bool executable; // the others leave baron.exe out, which every look at the folder would read
    // Brings the folder into the starting state; the synthetic game folder is there.
    std::function<void(const test::TempFolder&)> prepare;
    std::function<void(const test::TempFolder&)> save;
};

void WriteExeTables(const test::TempFolder& folder)
{
    TExePatchFile exe(folder.Root(), &NobodyHoldsIt);
    exe.Open();
    exe.WriteFloat32(GunnerTableOffset, 900);
    exe.WriteFloat32(MissionTableOffset, 12);
    exe.Close();
}

const TCoreSave kSaves[] = {
    {"prefs", false,
     [](const test::TempFolder& folder) {
         // Every byte inverted, so each field written shows; read-only, as the game leaves it.
         std::string prefs = folder.Read(synthetic::SinglePrefsName);
         for (char& c : prefs)
             c = static_cast<char>(~c);
         folder.Write(synthetic::SinglePrefsName, prefs);
         ReadOnly(folder.Path(synthetic::SinglePrefsName));
     },
     [](const test::TempFolder& folder) {
         TPrefsFile prefs;
         prefs.Open(folder.Path(synthetic::SinglePrefsName));
         prefs.WriteUInt16(2, 0x1234);
         prefs.WriteInt32(4, 1);
         prefs.WriteInt32(72, 2);
         prefs.Close();
     }},
    {"ini-replaced", false, [](const test::TempFolder&) {},
     [](const test::TempFolder& folder) {
         TSimIniFile ini(folder.Root());
         ini.WriteInt("bulletmassfactor", 7);
         ini.WriteInt("prefspanictime", 40);
     }},
    {"ini-made", false, [](const test::TempFolder& folder) { fs::remove(folder.Path(synthetic::PanelIniName)); },
     [](const test::TempFolder& folder) { TPanelIniFile(folder.Root()).WriteDefaults(); }},
    {"exe-backup-made", true, [](const test::TempFolder& folder) { fs::remove(folder.Path(ExeBackupName)); },
     WriteExeTables},
    {"exe-backup-there", true,
     [](const test::TempFolder& folder) { folder.Write(ExeBackupName, folder.Read("baron.exe")); }, WriteExeTables},
    {"detail-distances", false,
     [](const test::TempFolder& folder) {
         // The hand-picked records that cover every rule; all of them would only repeat.
         const auto& all = synthetic::SyntheticObjRecords();
         folder.Write(synthetic::ObjDatName,
                      synthetic::ObjDatBytes({all.begin(), all.begin() + std::min<std::size_t>(all.size(), 12)}));
     },
     [](const test::TempFolder& folder) {
         RecomputeDetailDistances(folder.Path(synthetic::ObjDatName), 120, 80, 150, 3000);
     }},
};

void PrintTo(const TCoreSave& save, std::ostream* out)
{
    *out << save.name;
}

class CoreSaveSweep : public ::testing::TestWithParam<TCoreSave> {
protected:
    static void SetUpTestSuite() { test::faults::PreferRamDisk(); }
};

TEST_P(CoreSaveSweep, UnderEveryFailingCall)
{
    const TCoreSave& save = GetParam();
    test::TempFolder folder;
    synthetic::TSyntheticOptions options;
    options.multiPrefs = options.menuSound = false;
    if (!save.executable)
        options.exeNames.clear();
    synthetic::MakeSyntheticGameFolder(folder.Root(), options);
    save.prepare(folder);
    const test::faults::TFolderState start = test::faults::ReadFolderState(folder.Root());
    const test::faults::TSweepPath path{
        save.name,
        [&] { test::faults::RestoreFolderState(folder.Root(), start); },
        [&] {
            try {
                save.save(folder);
            } catch (const TRoderError& e) {
                return std::string(e.what());
            }
            return std::string();
        },
    };
    const test::faults::TSweepFigures figures = test::faults::Sweep(folder.Root(), path);
    std::cout << path.name << ": " << figures.Summary() << "\n";
    EXPECT_EQ(figures.wrong, 0u) << testing::PrintToString(figures.wrongRuns);
    EXPECT_GT(figures.failed, 0u);
}

INSTANTIATE_TEST_SUITE_P(Saves, CoreSaveSweep, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<TCoreSave>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

} // namespace
} // namespace roder
