// Whatever is left at a temporary's name: a second name of the file it was for, a FIFO, a
// link, a folder. None is a live writer's temporary: each is removed by its name and the
// save goes on, without hanging, without writing through a link. A FIFO in place of a
// game file itself gives a clear error, and is left as it is.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "gamefiles/DetailDistances.h"
#include "gamefiles/TPrefsFile.h"
#include "gamefiles/TSimIniFile.h"
#include "patches/TExePatchFile.h"
#include "platform/AtomicReplace.h"
#include "support/FileChecks.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

using namespace roder;
namespace fs = std::filesystem;

namespace {

enum class TLeftover { HardLinkOfTarget, Fifo, LinkToTarget, LinkToOther, DanglingLink, EmptyFolder, FullFolder };

const char* const OtherName = "notes.txt";
const char* const OtherText = "the player's own notes\n";

void MakeLeftover(TLeftover kind, const test::TempFolder& folder, const std::string& temp, const std::string& target)
{
    switch (kind) {
    case TLeftover::HardLinkOfTarget:
        fs::create_hard_link(target, temp);
        break;
    case TLeftover::Fifo:
#ifndef _WIN32
        ASSERT_EQ(::mkfifo(temp.c_str(), 0644), 0);
#endif
        break;
    case TLeftover::LinkToTarget:
        fs::create_symlink(target, temp);
        break;
    case TLeftover::LinkToOther:
        fs::create_symlink(folder.Path(OtherName), temp);
        break;
    case TLeftover::DanglingLink:
        fs::create_symlink(folder.Path("gone"), temp);
        break;
    case TLeftover::EmptyFolder:
        fs::create_directory(temp);
        break;
    case TLeftover::FullFolder:
        fs::create_directories(temp + "/inner");
        std::ofstream(temp + "/inner/file") << "left";
        break;
    }
}

std::set<std::string> Names(const test::TempFolder& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder.Root()))
        names.insert(entry.path().filename().string());
    return names;
}

// Runs the save; a save still blocked after a few seconds is let go by opening the FIFO
// it waits on from the other end, and counts as hung.
std::string SaveWatched([[maybe_unused]] const std::string& temp, const std::function<void()>& save, bool& hung)
{
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    hung = false;
    std::thread watchdog([&] {
        std::unique_lock<std::mutex> lock(mutex);
        if (done.wait_for(lock, std::chrono::seconds(5), [&] { return finished; }))
            return;
        hung = true;
#ifndef _WIN32
        const int fd = ::open(temp.c_str(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0)
            ::close(fd);
#endif
    });
    const std::string error = test::ErrorText([&] { save(); });
    {
        std::lock_guard<std::mutex> lock(mutex);
        finished = true;
    }
    done.notify_one();
    watchdog.join();
    return error;
}

const struct {
    const char* name;
    TLeftover kind;
} kLeftovers[] = {
    {"a hard link of the target", TLeftover::HardLinkOfTarget},
    {"an empty folder", TLeftover::EmptyFolder},
    {"a folder with files", TLeftover::FullFolder},
#ifndef _WIN32 // links need a privilege on Windows, and it has no FIFO
    {"a FIFO", TLeftover::Fifo},
    {"a link to the target", TLeftover::LinkToTarget},
    {"a link to another file", TLeftover::LinkToOther},
    {"a dangling link", TLeftover::DanglingLink},
#endif
};

TEST(Leftovers, AtTheTemporaryOfAnIniTheSaveGoesOn)
{
    const std::string before = "[baron]\r\nbulletmassfactor=1\r\n";
    for (const auto& row : kLeftovers) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        folder.Write(synthetic::SimIniName, before);
        folder.Write(OtherName, OtherText);
        TSimIniFile ini(folder.Root());
        const std::string temp = ini.Path() + platform::TempSuffix;
        MakeLeftover(row.kind, folder, temp, ini.Path());
        bool hung = false;
        // Twice: a leftover that only the first save got over would block the second.
        for (const int value : {5, 6}) {
            EXPECT_EQ(SaveWatched(
                          temp, [&] { ini.WriteInt("bulletmassfactor", value); }, hung),
                      "no error");
            EXPECT_FALSE(hung);
            EXPECT_EQ(folder.Read(synthetic::SimIniName),
                      "[baron]\r\nbulletmassfactor=" + std::to_string(value) + "\r\n");
        }
        EXPECT_EQ(folder.Read(OtherName), OtherText);
        EXPECT_EQ(Names(folder), (std::set<std::string>{synthetic::SimIniName, OtherName}));
        EXPECT_FALSE(fs::is_symlink(ini.Path()));
    }
}

TEST(Leftovers, AtTheTemporaryOfTheBackupTheChangeGoesOn)
{
    for (const auto& row : kLeftovers) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        synthetic::TSyntheticOptions options;
        options.singlePrefs = options.multiPrefs = options.objDat = options.simIni = options.menuSound = false;
        synthetic::MakeSyntheticGameFolder(folder.Root(), options);
        const std::string original = folder.Read("baron.exe");
        folder.Write(OtherName, OtherText);
        const std::string backup = folder.Path(ExeBackupName);
        const std::string temp = backup + platform::TempSuffix;
        // A second name of the backup is left by a writer that died between its link and
        // its unlink, the backup then in place; a link to the executable must not be
        // written through.
        if (row.kind == TLeftover::HardLinkOfTarget)
            folder.Write(ExeBackupName, original);
        MakeLeftover(row.kind, folder, temp, row.kind == TLeftover::LinkToTarget ? folder.Path("baron.exe") : backup);
        bool hung = false;
        const std::string error = SaveWatched(
            temp,
            [&] {
                TExePatchFile exe(folder.Root(), [](const std::string&) { return false; });
                exe.Open();
                exe.WriteFloat32(GunnerTableOffset, 900);
                exe.Close();
            },
            hung);
        EXPECT_EQ(error, "no error");
        EXPECT_FALSE(hung);
        EXPECT_EQ(folder.Read(ExeBackupName), original);
        EXPECT_EQ(test::FloatAt(folder.Read("baron.exe"), GunnerTableOffset), 900.0f);
        EXPECT_EQ(folder.Read(OtherName), OtherText);
        EXPECT_EQ(Names(folder), (std::set<std::string>{"baron.exe", ExeBackupName, OtherName}));
    }
}

#ifndef _WIN32
TEST(FifoInPlace, OfAGameFileGivesAClearErrorAndNeverHangs)
{
    const struct {
        const char* name;
        std::function<void(const test::TempFolder&)> use;
        const char* error; // null: any error of the file layer
    } rows[] = {
        {synthetic::SimIniName,
         [](const test::TempFolder& folder) { TSimIniFile(folder.Root()).WriteInt("bulletmassfactor", 5); },
         "Unable to write to "},
        {"baron.exe", [](const test::TempFolder& folder) { CheckVersion(folder.Root()); }, nullptr},
        {synthetic::SinglePrefsName,
         [](const test::TempFolder& folder) {
             TPrefsFile prefs;
             prefs.Open(folder.Path(synthetic::SinglePrefsName));
             prefs.WriteInt32(4, 1);
             prefs.Close();
         },
         nullptr},
        {synthetic::ObjDatName,
         [](const test::TempFolder& folder) {
             RecomputeDetailDistances(folder.Path(synthetic::ObjDatName), 120, 80, 150, 3000);
         },
         nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::TempFolder folder;
        synthetic::MakeSyntheticGameFolder(folder.Root(), {});
        const std::string path = folder.Path(row.name);
        fs::remove(path);
        ASSERT_EQ(::mkfifo(path.c_str(), 0644), 0);
        bool hung = false;
        const std::string error = SaveWatched(
            path, [&] { row.use(folder); }, hung);
        EXPECT_FALSE(hung);
        EXPECT_NE(error, "no error");
        if (row.error) {
            EXPECT_EQ(error.rfind(row.error, 0), 0u) << error;
        }
        EXPECT_TRUE(fs::is_fifo(fs::symlink_status(path)));
    }
}
#endif

} // namespace
