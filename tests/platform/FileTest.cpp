// The file layer on real files: error codes, the read-only attribute, game paths.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/AtomicReplace.h"
#include "platform/Files.h"
#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "platform/Launcher.h"
#include "platform/Memory.h"
#include "support/AsUser.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

extern char** environ;
#endif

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
    // A name cut by a NUL is no name of the file before it.
    EXPECT_EQ(OpenErrorCode(dir.Path("data/file.dat") + std::string("\0.bak", 5)), 3);
#ifdef _WIN32
    EXPECT_EQ(OpenErrorCode(dir.Path("data/bad|name.dat")), 3); // a character Windows refuses
#endif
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
    ASSERT_TRUE(GetReadOnly(dir.Path("f"), ro));
    EXPECT_FALSE(ro);
    EXPECT_FALSE(SetReadOnly(dir.Path("missing"), true));
    EXPECT_FALSE(GetReadOnly(dir.Path("missing"), ro));
}

#ifndef _WIN32 // Windows has no group/other write bits to keep (Win32Test checks its attributes)
// POSIX has no read-only bit of its own: setting it takes every write bit away, and
// clearing it gives write to the owner, and to the group and others where they may read,
// as far as the umask lets (as the compatibility layer does); the other bits stay.
TEST(ReadOnlyAttribute, OnPosixItIsTheWriteBitsAsTheCompatibilityLayerTellsThem)
{
    const struct {
        mode_t start;
        mode_t mask;
        mode_t readOnly;
        mode_t writable;
    } rows[] = {
        {0664, 022, 0444, 0644}, {0664, 002, 0444, 0664}, {0644, 022, 0444, 0644}, {0640, 002, 0440, 0660},
        {0600, 002, 0400, 0600}, {0400, 022, 0400, 0600}, {0444, 077, 0444, 0644}, {06754, 002, 06554, 06774},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << std::oct << "mode " << row.start << ", umask " << row.mask);
        test::TempFolder dir;
        dir.Write("f", "x");
        ASSERT_EQ(::chmod(dir.Path("f").c_str(), row.start), 0);
        const mode_t mask = ::umask(row.mask);
        const bool set = SetReadOnly(dir.Path("f"), true);
        struct stat st {};
        ::stat(dir.Path("f").c_str(), &st);
        const mode_t readOnly = st.st_mode & 07777;
        const bool cleared = SetReadOnly(dir.Path("f"), false);
        ::stat(dir.Path("f").c_str(), &st);
        ::umask(mask);
        ASSERT_TRUE(set && cleared);
        EXPECT_EQ(readOnly, row.readOnly);
        EXPECT_EQ(st.st_mode & 07777, row.writable);
    }
}
#endif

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
    // ".." and "." are taken as Windows takes them, whether the folder before exists or not.
    EXPECT_EQ(ResolveGamePath(dir.Path("nothing/../data/./rbprefs.dat")), dir.Path("DATA/RBPREFS.DAT"));
    EXPECT_EQ(ResolveGamePath(dir.Path("data//..\\shellsnd\\menu2.wav")), dir.Path("ShellSnd/Menu2.WAV"));
    EXPECT_EQ(ResolveGamePath(dir.Path("data/")), dir.Path("DATA/"));
    EXPECT_TRUE(FileExists(dir.Path("Nothing/../Data/RbPrefs.dat")));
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
#ifndef _WIN32
    // A link to the file stays a link; the file it names is replaced.
    dir.Write("elsewhere/real.ini", "linked");
    fs::create_symlink(dir.Path("elsewhere/real.ini"), dir.Path("b.ini"));
    ASSERT_TRUE(ReplaceFileAtomically(dir.Path("b.ini"), "through the link"));
    EXPECT_TRUE(fs::is_symlink(dir.Path("b.ini")));
    EXPECT_EQ(dir.Read("elsewhere/real.ini"), "through the link");
#endif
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
namespace {

// Waits until the process runs the program file (its exec is done); false after 5 s.
bool RunsFrom(pid_t pid, const std::string& program)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/exe";
    for (int i = 0; i < 500; ++i) {
        std::error_code ec;
        if (fs::read_symlink(link, ec) == fs::path(program))
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

} // namespace

TEST(FileErrors, OtherCausesShowAWindowsNumber)
{
    // The game running from its file: on Windows a sharing violation, "I/O error 32".
    test::TempFolder dir;
    const std::string exe = dir.Path("baron.exe");
    fs::copy_file("/bin/sleep", exe);
    fs::permissions(exe, fs::perms::owner_all);
    char arg0[] = "baron.exe";
    char arg1[] = "30";
    char* argv[] = {arg0, arg1, nullptr};
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, exe.c_str(), nullptr, nullptr, argv, environ), 0);
    const bool running = RunsFrom(pid, exe);
    const std::string text = test::ErrorText<TInOutError>([&] { TFile::OpenExisting(exe); });
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    ASSERT_TRUE(running);
    EXPECT_EQ(text, "I/O error 32");

    // A device error (EIO is 5 on Linux) is no "File access denied".
#ifdef __linux__
    TFile memory = TFile::OpenExisting("/proc/self/mem");
    char buffer[4];
    EXPECT_EQ(test::ErrorText<TInOutError>([&] { memory.ReadAt(0, buffer, sizeof buffer); }), "I/O error 1117");
#endif
}

TEST(AtomicReplace, KeepsTheOwnerAndRefusesAFileTheUserMayNotWrite)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give files to another user";
    constexpr uid_t nobody = test::kNobody;
    test::TempFolder dir;
    fs::permissions(dir.Root(), fs::perms::all); // anyone may create files beside them
    dir.Write("theirs.ini", "old");
    ASSERT_EQ(::chown(dir.Path("theirs.ini").c_str(), nobody, nobody), 0);
    fs::permissions(dir.Path("theirs.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_TRUE(ReplaceFileAtomically(dir.Path("theirs.ini"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(dir.Path("theirs.ini").c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, nobody);
    EXPECT_EQ(st.st_gid, nobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);

    // Another user may create files in the folder, but not write root's file in it.
    dir.Write("roots.ini", "mine");
    fs::permissions(dir.Path("roots.ini"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::others_read);
    EXPECT_EQ(test::RunAsUser(nobody, [&] { return ReplaceFileAtomically(dir.Path("roots.ini"), "theirs") ? 1 : 0; }),
              0)
        << "1: replaced, 126: could not become another user";
    EXPECT_EQ(dir.Read("roots.ini"), "mine");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Root()), fs::directory_iterator()), 2);
}

// A stand-in for the desktop's opener, first in PATH: it records its arguments and folder.
class FakeOpener {
public:
    explicit FakeOpener(const test::TempFolder& dir) : m_log(dir.Path("opened.log")), m_oldPath(std::getenv("PATH"))
    {
        dir.Write("bin/xdg-open", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" \"$(pwd -P)\" > \"" + m_log +
                                      ".part\" && mv \"" + m_log + ".part\" \"" + m_log + "\"\n");
        fs::permissions(dir.Path("bin/xdg-open"), fs::perms::owner_all);
        ::setenv("PATH", (dir.Path("bin") + ":" + m_oldPath).c_str(), 1);
    }
    ~FakeOpener() { ::setenv("PATH", m_oldPath.c_str(), 1); }
    // The recorded lines (argument count, first argument, folder); empty after 5 s.
    std::string Log() const
    {
        for (int i = 0; i < 500 && !fs::exists(m_log); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::ifstream in(m_log);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

private:
    std::string m_log;
    std::string m_oldPath;
};

TEST(Launcher, OpensTheFileAsOneArgumentInTheWorkingFolder)
{
    test::TempFolder dir;
    // Shell syntax in the name stays a name; the name is matched in the working folder.
    dir.Write("game dir/Baron $(touch pwned); x.EXE", "MZ");
    const std::string folder = dir.Path("game dir/");
    {
        FakeOpener opener(dir);
        ASSERT_TRUE(ShellOpen("baron $(touch pwned); x.exe", folder));
        const std::string real = fs::canonical(folder).string();
        EXPECT_EQ(opener.Log(), "1\n" + folder + "Baron $(touch pwned); x.EXE\n" + real + "\n");
        EXPECT_FALSE(fs::exists(dir.Path("pwned")) || fs::exists(dir.Path("game dir/pwned")));
        EXPECT_FALSE(ShellOpen("baron.exe", dir.Path("missing folder/"))); // no start without its folder
    }
    const std::string oldPath = std::getenv("PATH");
    ::setenv("PATH", dir.Path("game dir").c_str(), 1); // no opener at all
    EXPECT_FALSE(ShellOpen(dir.Path("game dir/Baron $(touch pwned); x.EXE"), folder));
    ::setenv("PATH", oldPath.c_str(), 1);
}

TEST(Launcher, OpenCommandIsAnArgumentVector)
{
    const auto command = ShellOpenCommand("/games/wwi/baron exe; rm -rf x.exe");
    ASSERT_EQ(command.size(), 2u);
    EXPECT_EQ(command[0], "xdg-open");
    EXPECT_EQ(command[1], "/games/wwi/baron exe; rm -rf x.exe");
}
#endif
