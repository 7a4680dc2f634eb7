// What only Windows has: attributes, share modes, UTF-16 names, the shell's launcher
// and the memory report, checked against the Win32 calls themselves.
#ifdef _WIN32
#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "gamefiles/TSimIniFile.h"
#include "platform/AtomicReplace.h"
#include "platform/Files.h"
#include "platform/GamePaths.h"
#include "platform/InOutError.h"
#include "platform/Launcher.h"
#include "platform/Memory.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"

using namespace roder;
using namespace roder::platform;
using roder::test::OpenErrorCode;

namespace {

std::wstring Wide(const std::string& utf8)
{
    const int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
    return wide;
}

DWORD Attributes(const std::string& path)
{
    return ::GetFileAttributesW(Wide(ResolveGamePath(path)).c_str());
}

// A raw handle held by "another program" for the length of a test.
struct THeldHandle {
    HANDLE handle;
    THeldHandle(const std::string& path, DWORD share)
        : handle(::CreateFileW(Wide(ResolveGamePath(path)).c_str(), GENERIC_READ | GENERIC_WRITE, share, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr))
    {
    }
    ~THeldHandle()
    {
        if (handle != INVALID_HANDLE_VALUE)
            ::CloseHandle(handle);
    }
};

} // namespace

TEST(Win32Files, ErrorCodesAreWindowsOwn)
{
    test::TempFolder dir;
    dir.Write("data/rbprefs.dat", std::string(8, '\0'));
    ::CreateDirectoryW(Wide(dir.Path("data\\folder")).c_str(), nullptr);

    struct {
        const char* path;
        int code;
    } const cases[] = {
        {"data\\missing.dat", ERROR_FILE_NOT_FOUND},        // 2
        {"data\\multi\\mpprefs.dat", ERROR_PATH_NOT_FOUND}, // 3
        {"data\\folder", ERROR_ACCESS_DENIED},              // 5
        {"DATA/RBPREFS.DAT", 0},                            // either separator, any case
    };
    for (const auto& c : cases)
        EXPECT_EQ(OpenErrorCode(dir.Path(c.path)), c.code) << c.path;

    // The attribute set by Windows itself, not through our layer.
    const std::string prefs = dir.Path("data\\rbprefs.dat");
    ASSERT_TRUE(::SetFileAttributesW(Wide(prefs).c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(OpenErrorCode(prefs), ERROR_ACCESS_DENIED);
    bool readOnly = false;
    ASSERT_TRUE(GetReadOnly(prefs, readOnly));
    EXPECT_TRUE(readOnly);
    ASSERT_TRUE(SetReadOnly(prefs, false));
    EXPECT_EQ(OpenErrorCode(prefs), 0);
}

TEST(Win32Files, ShareModesOfOtherPrograms)
{
    test::TempFolder dir;
    dir.Write("rbprefs.dat", "ABCD");
    const std::string path = dir.Path("rbprefs.dat");
    {
        // The game holding the file open for reading and writing, shared: we still get in.
        THeldHandle game(path, FILE_SHARE_READ | FILE_SHARE_WRITE);
        ASSERT_NE(game.handle, INVALID_HANDLE_VALUE);
        TFile file = TFile::OpenExisting(path);
        file.WriteAt(0, "x", 1);
        file.Close();
    }
    {
        // An exclusive holder: the OS's own code comes through ("I/O error 32").
        THeldHandle exclusive(path, 0);
        ASSERT_NE(exclusive.handle, INVALID_HANDLE_VALUE);
        try {
            TFile::OpenExisting(path);
            ADD_FAILURE() << "opened a file held without sharing";
        } catch (const TInOutError& e) {
            EXPECT_EQ(e.Code(), ERROR_SHARING_VIOLATION);
            EXPECT_STREQ(e.what(), "I/O error 32");
        }
    }
    EXPECT_EQ(dir.Read("rbprefs.dat"), "xBCD");
}

TEST(Win32Files, ReadOnlyKeepsOtherAttributes)
{
    test::TempFolder dir;
    dir.Write("rbprefs.dat", "p");
    const std::string path = dir.Path("rbprefs.dat");
    const DWORD others = FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE;
    ASSERT_TRUE(::SetFileAttributesW(Wide(path).c_str(), others));

    ASSERT_TRUE(SetReadOnly(path, true));
    EXPECT_EQ(Attributes(path), others | FILE_ATTRIBUTE_READONLY);
    ASSERT_TRUE(SetReadOnly(path, false));
    EXPECT_EQ(Attributes(path), others);
    // Clearing the last bit leaves a plain file, not a failure.
    ASSERT_TRUE(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_READONLY));
    ASSERT_TRUE(SetReadOnly(path, false));
    EXPECT_EQ(Attributes(path) & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST(Win32Files, AtomicReplaceKeepsAttributes)
{
    test::TempFolder dir;
    dir.Write("roder.ini", "[settings]\r\n");
    const std::string path = dir.Path("roder.ini");
    ASSERT_TRUE(::SetFileAttributesW(Wide(path).c_str(), FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));

    ASSERT_TRUE(ReplaceFileAtomically(path, "[settings]\r\nz=1\r\n"));
    EXPECT_EQ(dir.Read("roder.ini"), "[settings]\r\nz=1\r\n");
    EXPECT_EQ(Attributes(path) & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE),
              static_cast<DWORD>(FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_ARCHIVE));
    // A missing target is created.
    ASSERT_TRUE(ReplaceFileAtomically(dir.Path("new.ini"), "n"));
    EXPECT_EQ(dir.Read("new.ini"), "n");
}

// A temporary left by a writer that died is deleted and the write goes on; one that a
// live writer holds open makes the write fail and stays.
TEST(Win32Files, AtomicReplaceRemovesAStaleTemporaryOnly)
{
    test::TempFolder dir;
    dir.Write("rb2sim.ini", "old");
    const std::string temp = std::string("rb2sim.ini") + TempSuffix;
    dir.Write(temp, "half");
    ASSERT_TRUE(ReplaceFileAtomically(dir.Path("rb2sim.ini"), "new"));
    EXPECT_EQ(dir.Read("rb2sim.ini"), "new");
    EXPECT_FALSE(dir.Exists(temp));

    dir.Write(temp, "half");
    {
        const THeldHandle writer(dir.Path(temp), 0);
        EXPECT_FALSE(ReplaceFileAtomically(dir.Path("rb2sim.ini"), "newer"));
    }
    EXPECT_EQ(dir.Read("rb2sim.ini"), "new");
    EXPECT_EQ(dir.Read(temp), "half");
}

// Two writers saving different keys of one file at the same moment: the temporary is the
// lock both take before reading, so each save lands, one after the other.
TEST(Win32Files, TwoWritersOfOneFileBothLand)
{
    test::TempFolder dir;
    constexpr int rounds = 100;
    int bothKept = 0;
    for (int round = 0; round < rounds; ++round) {
        dir.Write("rb2sim.ini", "[baron]\r\nbulletmassfactor=1\r\n");
        const auto writer = [&](const char* key, bool& done) {
            done = test::ErrorText([&] { TSimIniFile(dir.Root()).WriteInt(key, 1); }) == "no error";
        };
        bool firstDone = false, secondDone = false;
        std::thread first(writer, "first", std::ref(firstDone));
        std::thread second(writer, "second", std::ref(secondDone));
        first.join();
        second.join();
        const std::string text = dir.Read("rb2sim.ini");
        bothKept += firstDone && secondDone && text.find("first=1") != std::string::npos &&
                    text.find("second=1") != std::string::npos;
    }
    EXPECT_EQ(bothKept, rounds);
    EXPECT_FALSE(dir.Exists(std::string("rb2sim.ini") + TempSuffix));
}

TEST(Win32Files, Utf8NamesReachUtf16Api)
{
    test::TempFolder dir;
    const std::string name = "Spiel \xC3\xA9\xE6\x97\xA5"; // "Spiel é日"
    const std::string folder = dir.Path(name);
    ASSERT_TRUE(::CreateDirectoryW(Wide(folder).c_str(), nullptr));
    const std::string file = folder + "\\prefs.dat";
    const HANDLE h =
        ::CreateFileW(Wide(file).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    DWORD put = 0;
    ::WriteFile(h, "1234", 4, &put, nullptr);
    ::CloseHandle(h);

    EXPECT_TRUE(DirectoryExists(folder));
    EXPECT_TRUE(FileExists(file));
    std::string contents;
    ASSERT_TRUE(ReadWholeFile(file, contents));
    EXPECT_EQ(contents, "1234");
    TFile opened = TFile::OpenExisting(file);
    char buf[2] = {};
    opened.ReadAt(2, buf, 2);
    EXPECT_EQ(std::string(buf, 2), "34");
}

TEST(Win32System, MemoryAsGlobalMemoryStatusExReportsIt)
{
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    ASSERT_TRUE(::GlobalMemoryStatusEx(&memory));
    const TMemoryStatus status = QueryMemoryStatus();
    EXPECT_EQ(status.platformFamily, "Windows NT");
    EXPECT_GT(status.totalBytes, 0u);
    EXPECT_EQ(status.totalBytes, memory.ullTotalPhys);
    EXPECT_LE(status.availBytes, status.totalBytes);
    EXPECT_LE(status.memoryLoad, 100u);
    EXPECT_EQ(status.freeSystemResources, 0u);
}

TEST(Win32System, ProgramFolderIsTheModulesFolder)
{
    wchar_t module[MAX_PATH] = {};
    ASSERT_GT(::GetModuleFileNameW(nullptr, module, MAX_PATH), 0u);
    const std::string folder = ProgramFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), '\\');
    std::wstring expected(module);
    expected.resize(expected.find_last_of(L'\\') + 1);
    EXPECT_EQ(Wide(folder), expected);
    EXPECT_EQ(PathSeparator(), '\\');
}

namespace {

// Waits (bounded) for the line a started script writes; empty when it never came.
std::string AwaitLine(const test::TempFolder& dir, const std::string& relative)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
        const std::string text = dir.Read(relative);
        const std::size_t end = text.find_first_of("\r\n");
        if (end != std::string::npos)
            return text.substr(0, end);
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return {};
}

bool SameFolder(const std::string& a, const std::string& b)
{
    // The shell may change case or separators; Windows compares names without case.
    return ::CompareStringOrdinal(Wide(ResolveGamePath(a)).c_str(), -1, Wide(ResolveGamePath(b)).c_str(), -1, TRUE) ==
           CSTR_EQUAL;
}

} // namespace

TEST(Win32Launcher, StartsInTheWorkingFolder)
{
    test::TempFolder dir;
    // Each script writes the folder it was started in to a file there.
    dir.Write("game dir/baron.cmd", "@echo off\r\necho %CD%> started-baron.txt\r\n");
    dir.Write("game dir/baronmmp.cmd", "@echo off\r\necho %CD%> started-mmp.txt\r\n");
    ::CreateDirectoryW(Wide(dir.Path("work dir")).c_str(), nullptr);

    struct {
        std::string file;
        std::string folder;
        const char* marker; // relative to the test folder
    } const cases[] = {
        // Full path, started in another folder: the working folder is the one given.
        {dir.Path("game dir\\baron.cmd"), dir.Path("work dir"), "work dir/started-baron.txt"},
        // A bare name, as Launch passes it: found in the working folder.
        {"baronmmp.cmd", dir.Path("game dir\\"), "game dir/started-mmp.txt"},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(ShellOpen(c.file, c.folder)) << c.file;
        const std::string shown = AwaitLine(dir, c.marker);
        ASSERT_FALSE(shown.empty()) << c.file << " did not run within 30 s";
        std::string folder = c.folder;
        if (folder.back() == '\\')
            folder.pop_back();
        EXPECT_TRUE(SameFolder(shown, folder)) << shown;
    }
    EXPECT_FALSE(dir.Exists("game dir/started-baron.txt"));

    EXPECT_FALSE(ShellOpen("baronf.exe", dir.Path("game dir"))); // missing program
    EXPECT_EQ(ShellOpenCommand("C:/Games/baron.exe"), std::vector<std::string>{"C:\\Games\\baron.exe"});
}
#endif
