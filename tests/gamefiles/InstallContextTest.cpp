// Installation detection, play-mode choice, launch target and the resource percentage.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gamefiles/TInstallContext.h"
#include "support/LoweredFpuPrecision.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

using namespace roder;
namespace syn = roder::synthetic;

namespace {

// The line ends are part of what is compared: the tests match the whole file text against this
// string, so a bare newline, another key order or a missing last line end would fail them.
const char* const kPanelDefaults = "[settings]\r\naczoom=100\r\nfxzoom=100\r\nobjzoom=100\r\nmindist=2000\r\n";
const char* const kSimDefaults = "[baron]\r\n"
                                 "groundgunnernoise=800\r\ngroundgunnerbase=25\r\ngroundgunnerconvergence=1020\r\n"
                                 "tailgunnernoise=250\r\ntailgunnerbase=10\r\ntailgunnerconvergence=1350\r\n"
                                 "prefspanicchance=150\r\nprefspanictime=150\r\nbulletmassfactor=1\r\n"
                                 "takeoffinterval=0.3\r\nprefsExpHard=3000\r\nprefsExpEasy=2000\r\n"
                                 "prefsGHard=3000\r\nprefsGEasy=2000\r\n";

// Sets nothing but the folder, so a test starts with empty paths and no detected program. The
// folder has to end in a separator, since the code under test appends file names to it directly;
// TempFolder's Root() does.
TInstallContext ContextIn(const std::string& folder)
{
    TInstallContext context;
    context.GameFolder = folder;
    return context;
}

} // namespace

TEST(InstallContext, LastExistingVariantFileWins)
{
    // An empty `expected` stands for "nothing detected", and the loop derives the expected
    // validity from it as well.
    struct Case {
        std::vector<std::string> files;
        std::vector<std::string> folders;
        const char* expected;
    };
    // The rows list files in mixed order to show that a fixed ranking decides: barons.exe wins
    // although it is written first, and baronf.exe and barong.exe each beat baron.exe. No row has
    // baronf.exe and barong.exe together, so their order between themselves is not pinned here.
    const Case cases[] = {
        {{"baroni.exe"}, {}, "baroni.exe"},
        {{"baron.exe", "baronf.exe"}, {}, "baronf.exe"},
        {{"baron.exe", "barong.exe"}, {}, "barong.exe"},
        {{"barons.exe", "baroni.exe", "baron.exe"}, {}, "barons.exe"},
        {{"baron.exe"}, {"baronf.exe"}, "baron.exe"}, // a folder does not count
        {{}, {"baron.exe"}, ""},
        {{"baronmmp.exe", "readme.txt"}, {}, ""},
#ifndef _WIN32
        {{"BARON.EXE", "BaronS.Exe"}, {}, "barons.exe"}, // a Windows folder copied as it was
#endif
    };
    // Each row gets a folder of its own; a leftover program from an earlier row could outrank the
    // one expected.
    for (const Case& c : cases) {
        test::TempFolder dir;
        for (const auto& name : c.files)
            dir.Write(name, "MZ");
        for (const auto& name : c.folders)
            std::filesystem::create_directories(dir.Path(name));
        TInstallContext context = ContextIn(dir.Root());
        context.GameExeName = DetectGameExeName(context.GameFolder);
        EXPECT_EQ(context.GameExeName, c.expected) << c.files.size() << " files, first " << c.expected;
        // Validity must follow from the detected name alone: true for a row with an expected name,
        // false where its first character is already the terminator.
        EXPECT_EQ(InstallationValid(context), *c.expected != '\0');
    }
}

TEST(InstallContext, PathsArePlainConcatenations)
{
    TInstallContext context;
    // The trailing slash matters: the folder and "data/objdat.dat" are joined with nothing put
    // between them.
    context.GameFolder = "/games/wwi/";
    SetObjDatPath(context);
    EXPECT_EQ(context.ObjDatPath, "/games/wwi/data/objdat.dat");
    // The backslash inside the relative part stays as it is, even behind a folder written with
    // slashes.
    EXPECT_EQ(MenuSoundPath(context), "/games/wwi/shellsnd\\menu2.wav");
    // Setting the objdat path must not choose a mode: the preferences path stays empty until one
    // of the two Choose calls below.
    EXPECT_TRUE(context.PrefsPath.empty());
    EXPECT_EQ(context.SinglePlayer, 0);

    ChooseSinglePlayer(context);
    EXPECT_EQ(context.PrefsPath, "/games/wwi/data/rbprefs.dat");
    EXPECT_EQ(context.SinglePlayer, 1);
    // Going from single to multiplayer on the same context shows that both the path and the flag
    // are overwritten.
    ChooseMultiPlayer(context);
    EXPECT_EQ(context.PrefsPath, "/games/wwi/data/multi/mpprefs.dat");
    EXPECT_EQ(context.SinglePlayer, 0);
}

TEST(InstallContext, MissingIniFilesAreCreatedWithDefaults)
{
    test::TempFolder dir;
    TInstallContext context = ContextIn(dir.Root()); // no game here: the files are created all the same
    EXPECT_TRUE(EnsurePanelIni(context));
    EXPECT_TRUE(EnsureSimIni(context));
    // EnsureSimIni also records the path it used, and LaunchFolder later takes its folder from
    // that.
    EXPECT_EQ(context.SimIniPath, dir.Root() + "rb2sim.ini");
    EXPECT_EQ(dir.Read("roder.ini"), kPanelDefaults);
    EXPECT_EQ(dir.Read("rb2sim.ini"), kSimDefaults);
}

TEST(InstallContext, ExistingIniFilesAreLeftAsTheyAre)
{
    struct Case {
        bool panelPresent;
        bool simPresent;
    };
    // The fourth combination, both files missing, is the test above.
    for (const Case c : {Case{true, true}, Case{true, false}, Case{false, true}}) {
        test::TempFolder dir;
        syn::TSyntheticOptions options;
        options.panelIni = c.panelPresent;
        options.simIni = c.simPresent;
        options.exeNames.clear();
        syn::MakeSyntheticGameFolder(dir.Root(), options);
        // For a file that is absent the text read here is not used; the checks below then expect
        // the defaults.
        const std::string panelBefore = dir.Read("roder.ini");
        const std::string simBefore = dir.Read("rb2sim.ini");

        TInstallContext context = ContextIn(dir.Root());
        // The result tells whether the file was created, so it is the opposite of its presence.
        EXPECT_EQ(EnsurePanelIni(context), !c.panelPresent);
        EXPECT_EQ(EnsureSimIni(context), !c.simPresent);
        EXPECT_EQ(dir.Read("roder.ini"), c.panelPresent ? panelBefore : kPanelDefaults);
        EXPECT_EQ(dir.Read("rb2sim.ini"), c.simPresent ? simBefore : kSimDefaults);
    }

    // Whatever an existing file holds, even without its section.
    test::TempFolder dir;
    dir.Write("roder.ini", "; empty\r\n");
    dir.Write("rb2sim.ini", "[other]\r\nx=1\r\n");
    TInstallContext context = ContextIn(dir.Root());
    EXPECT_FALSE(EnsurePanelIni(context));
    EXPECT_FALSE(EnsureSimIni(context));
    EXPECT_EQ(dir.Read("roder.ini"), "; empty\r\n");
    EXPECT_EQ(dir.Read("rb2sim.ini"), "[other]\r\nx=1\r\n");
}

#ifndef _WIN32
TEST(InstallContext, IniNamesMatchWithoutRegardToCase)
{
    test::TempFolder dir;
    // Where file names are case sensitive, a lookup by exact name would miss these and create
    // lower-case twins beside them.
    dir.Write("RODER.INI", "[SETTINGS]\r\n");
    dir.Write("RB2SIM.INI", "[BARON]\r\n");
    TInstallContext context = ContextIn(dir.Root());
    EXPECT_FALSE(EnsurePanelIni(context));
    EXPECT_FALSE(EnsureSimIni(context));
    EXPECT_FALSE(dir.Exists("roder.ini"));
    EXPECT_FALSE(dir.Exists("rb2sim.ini"));
}
#endif

TEST(InstallContext, LaunchTargetFollowsTheMode)
{
    TInstallContext context;
    context.GameFolder = "/games/wwi/";
    context.GameExeName = "barong.exe";
    EXPECT_EQ(LaunchFolder(context), "/games/wwi/"); // detection stopped before SimIniPath
    context.SimIniPath = "/games/wwi/rb2sim.ini";

    ChooseSinglePlayer(context);
    EXPECT_EQ(LaunchProgram(context), "barong.exe");
    EXPECT_EQ(LaunchFolder(context), "/games/wwi/");
    ChooseMultiPlayer(context);
    // The detected barong.exe plays no part in multiplayer; the program name is fixed there.
    EXPECT_EQ(LaunchProgram(context), "baronmmp.exe");

    // GameFolder still holds /games/wwi/, so the result can only come from SimIniPath, cut behind
    // its last backslash with the separator kept.
    context.SimIniPath = "C:\\Games\\WWI\\rb2sim.ini";
    EXPECT_EQ(LaunchFolder(context), "C:\\Games\\WWI\\");
}

TEST(InstallContext, PercentUsedIsTruncatedInExtendedPrecision)
{
    struct Case {
        std::int32_t total, free, percent;
    };
    // The first row has 2 of 3 used, 66.67 percent, which gives 66. With 300 of 500 free, the free
    // share is a hair above 3/5, so slightly less than 40 percent counts as used and truncation
    // gives 39.
    const Case cases[] = {
        {3, 1, 66},     // truncated, not rounded
        {500, 300, 39}, // 0.6 lies just above 3/5 in extended precision
        {5000000, 3000000, 39},
        {1000, 0, 100},
        {1000, 1000, 0},
        {1048576, 524288, 50},
        {0, 0, 0}, // no total reported: no division
        {0, 12345, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentUsed(c.total, c.free), c.percent) << c.total << ", " << c.free;
}

#ifdef RODER_TEST_HAS_X87_CONTROL
TEST(InstallContext, PercentUsedKeepsExtendedPrecisionUnderALoweredFpu)
{
    const test::LoweredFpuPrecision lowered;
    EXPECT_EQ(PercentUsed(500, 300), 39); // 40 at double precision
    // The call may raise the precision for its own sum but has to put back the control word it
    // found.
    EXPECT_EQ(test::FpuControlWord(), lowered.Lowered());
}
#endif
