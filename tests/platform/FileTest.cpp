// The file layer on real files: error codes, the read-only attribute, game paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/InOutError.h"
#include "platform/Platform.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using namespace roder;
using namespace roder::platform;
using roder::test::OpenErrorCode;

TEST(InOutErrorText, CodesAndTexts)
{
    const std::pair<int, const char*> cases[] = {
        {2, "File not found"},     {3, "Invalid filename"},          {4, "Too many open files"},
        {5, "File access denied"}, {100, "Read beyond end of file"}, {101, "Disk full"},
        {87, "I/O error 87"},
    };
    for (const auto& [code, text] : cases) {
        EXPECT_EQ(InOutErrorText(code), text);
        EXPECT_STREQ(TInOutError(code).what(), text);
    }
}

TEST(FileOpen, ErrorCodesByCause)
{
    test::TempFolder dir;
    dir.Write("data/file.dat", std::string(8, '\0'));
    fs::create_directories(dir.Path("data/folder"));

    EXPECT_EQ(OpenErrorCode(dir.Path("data/missing.dat")), 2);
    EXPECT_EQ(OpenErrorCode(dir.Path("data/multi/mpprefs.dat")), 3); // missing folder
    EXPECT_EQ(OpenErrorCode(dir.Path("data/folder")), 5);            // a folder
    EXPECT_EQ(OpenErrorCode(dir.Path("data/file.dat/x")), 3);        // a file used as folder
    ASSERT_TRUE(SetReadOnly(dir.Path("data/file.dat"), true));
    EXPECT_EQ(OpenErrorCode(dir.Path("data/file.dat")), 5); // honoured even for root
    ASSERT_TRUE(SetReadOnly(dir.Path("data/file.dat"), false));
    EXPECT_EQ(OpenErrorCode(dir.Path("data/file.dat")), 0);
}

TEST(FileTransfer, ExactReadsAndWritesExtendWithZeros)
{
    test::TempFolder dir;
    dir.Write("f.bin", "ABCDEFGH");
    TFile file = TFile::OpenExisting(dir.Path("f.bin"));
    char buf[4] = {};
    file.ReadAt(4, buf, 4);
    EXPECT_EQ(std::string(buf, 4), "EFGH");
    EXPECT_THROW(
        {
            try {
                file.ReadAt(6, buf, 4);
            } catch (const TInOutError& e) {
                EXPECT_EQ(e.Code(), 100);
                throw;
            }
        },
        TInOutError);
    file.WriteAt(12, "wxyz", 4);
    file.WriteAt(1, "b", 1);
    file.Close();
    EXPECT_FALSE(file.IsOpen());
    EXPECT_EQ(dir.Read("f.bin"), std::string("AbCDEFGH\0\0\0\0wxyz", 16));
}

TEST(ReadOnlyAttribute, SetClearKeepsOtherBits)
{
    test::TempFolder dir;
    dir.Write("f", "x");
    fs::permissions(dir.Path("f"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                       fs::perms::group_write | fs::perms::others_read);
    bool ro = true;
    ASSERT_TRUE(GetReadOnly(dir.Path("f"), ro));
    EXPECT_FALSE(ro);
    ASSERT_TRUE(SetReadOnly(dir.Path("f"), true));
    ASSERT_TRUE(GetReadOnly(dir.Path("f"), ro));
    EXPECT_TRUE(ro);
    EXPECT_EQ(fs::status(dir.Path("f")).permissions(),
              fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    ASSERT_TRUE(SetReadOnly(dir.Path("f"), false));
#ifndef _WIN32 // Windows has no group/other write bits to keep (Win32Test checks its attributes)
    EXPECT_EQ(fs::status(dir.Path("f")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
#endif
    EXPECT_FALSE(SetReadOnly(dir.Path("missing"), true));
    EXPECT_FALSE(GetReadOnly(dir.Path("missing"), ro));
}

#ifndef _WIN32
TEST(GamePath, BackslashesAndCaseInsensitiveComponents)
{
    test::TempFolder dir;
    dir.Write("DATA/RBPREFS.DAT", "p");
    dir.Write("ShellSnd/Menu2.WAV", "w");
    dir.Write("data2/Exact.dat", "e");
    dir.Write("data2/exact.dat", "e2");

    EXPECT_EQ(ResolveGamePath(dir.Path("data/rbprefs.dat")), dir.Path("DATA/RBPREFS.DAT"));
    EXPECT_EQ(ResolveGamePath(dir.Path("shellsnd\\menu2.wav")), dir.Path("ShellSnd/Menu2.WAV"));
    // A name that exists as written is taken as written.
    EXPECT_EQ(ResolveGamePath(dir.Path("data2/exact.dat")), dir.Path("data2/exact.dat"));
    // What is not found stays as written, so a new file takes the name given.
    EXPECT_EQ(ResolveGamePath(dir.Path("data/roder.ini")), dir.Path("DATA/roder.ini"));
    EXPECT_EQ(ResolveGamePath(dir.Path("nothing/here.ini")), dir.Path("nothing/here.ini"));
    EXPECT_TRUE(FileExists(dir.Path("Data/RbPrefs.dat")));
    EXPECT_FALSE(FileExists(dir.Path("data")));
    EXPECT_TRUE(DirectoryExists(dir.Path("data")));
}
#endif

TEST(AtomicReplace, KeepsPermissionsAndRefusesReadOnly)
{
    test::TempFolder dir;
    dir.Write("a.ini", "old");
    fs::permissions(dir.Path("a.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    ASSERT_TRUE(ReplaceFileAtomically(dir.Path("a.ini"), "new text"));
    EXPECT_EQ(dir.Read("a.ini"), "new text");
#ifndef _WIN32
    EXPECT_EQ(fs::status(dir.Path("a.ini")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
#endif
    ASSERT_TRUE(SetReadOnly(dir.Path("a.ini"), true));
    EXPECT_FALSE(ReplaceFileAtomically(dir.Path("a.ini"), "changed"));
    EXPECT_EQ(dir.Read("a.ini"), "new text");
    SetReadOnly(dir.Path("a.ini"), false);
    EXPECT_FALSE(ReplaceFileAtomically(dir.Path("no/such/folder.ini"), "x"));
    // Nothing is left beside the file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()), 1);
}

TEST(SystemInfo, ReportsMemory)
{
    const TMemoryStatus status = QueryMemoryStatus();
    EXPECT_GT(status.totalBytes, 0u);
    EXPECT_LE(status.availBytes, status.totalBytes);
    EXPECT_LE(status.memoryLoad, 100u);
    EXPECT_EQ(status.platformFamily, "Windows NT");
}

TEST(ProgramFolderTest, EndsWithSeparator)
{
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), PathSeparator());
    EXPECT_TRUE(DirectoryExists(folder));
}

#ifndef _WIN32
TEST(Launcher, OpenCommandIsAnArgumentVector)
{
    const auto command = ShellOpenCommand("/games/wwi/baron exe; rm -rf x.exe");
    ASSERT_EQ(command.size(), 2u);
    EXPECT_EQ(command[0], "xdg-open");
    EXPECT_EQ(command[1], "/games/wwi/baron exe; rm -rf x.exe");
}
#endif
