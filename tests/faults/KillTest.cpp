// Writers killed at random moments: the INI file is always the old or the new text in
// full, the executable never changed without its whole backup, and what a dead writer
// left does not survive the next write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamefiles/TIniFile.h"
#include "patches/TExePatchFile.h"
#include "platform/AtomicReplace.h"
#include "platform/InOutError.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

// The child's writes: new keys first, so the file grows, then new values.
std::string Key(int j)
{
    // Writes 0 to 149 each add a key; write 150 comes back to key0 and replaces its value, and so
    // on to the end.
    return "key" + std::to_string(j % 150);
}

std::string Value(int j)
{
    // A different number for each write, so no two versions of the text are equal and a text found
    // on disk tells how many writes were done. The largest, 399 * 7919 = 3159681, fits an int.
    return std::to_string(j * 7919);
}

TEST(IniKill, AKilledWriterLeavesAWholeFileAndTheNextWriteNoTemporary)
{
    // A few hundred rounds in the suite; RODER_KILL_ROUNDS asks for more.
    const char* asked = std::getenv("RODER_KILL_ROUNDS");
    // A value that is not a number gives 0 rounds, and the test then fails at its last check
    // instead of passing without a kill.
    const int rounds = asked ? std::atoi(asked) : 300;
    constexpr int kWrites = 400;

    test::TempFolder folder;
    const std::string path = folder.Path("rb2sim.ini");
    // versions[j] is the whole file after j writes, worked out in memory. With 400 writes there
    // are 401 versions, the first being the starting text.
    std::vector<std::string> versions{synthetic::SyntheticSimIniText()};
    for (int j = 0; j < kWrites; ++j)
        versions.push_back(IniSetValue(versions.back(), "baron", Key(j), Value(j)));
    // Looks a text up by its full content: a file that is not exactly one of the versions is torn.
    std::unordered_map<std::string, int> versionOf;
    for (int j = 0; j <= kWrites; ++j)
        versionOf.emplace(versions[static_cast<std::size_t>(j)], j);

    // The fixed seed repeats the delays from run to run, though not the exact point in a write
    // where each kill lands.
    std::mt19937 random(20261221);
    int torn = 0, temporariesLeft = 0, temporariesSurviving = 0, failedNextWrites = 0, finished = 0;
    long writesDone = 0;
    for (int round = 0; round < rounds; ++round) {
        folder.Write("rb2sim.ini", versions[0]);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // The child leaves through _exit, so it does not go on into the test framework or
            // flush output buffers copied from the parent.
            TIniFile ini(path, "baron");
            for (int j = 0; j < kWrites; ++j)
                ini.WriteString(Key(j), Value(j));
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 12000)(random));
        ::kill(child, SIGKILL);
        // The wait comes before any look at the folder: once the child is reaped, it can no longer
        // change the file while it is being checked.
        int status = 0;
        ::waitpid(child, &status, 0);
        // True only for a child that got through its 400 writes before the signal; a killed one
        // did not exit by itself.
        finished += WIFEXITED(status) ? 1 : 0;

        const std::string text = folder.Read("rb2sim.ini");
        const auto found = versionOf.find(text);
        if (found == versionOf.end()) {
            ++torn;
            continue;
        }
        // The version's index is the number of writes that reached the file.
        writesDone += found->second;
        // Must be counted before the next write, which is expected to remove the temporary.
        temporariesLeft += folder.Exists("rb2sim.ini" + std::string(platform::TempSuffix)) ? 1 : 0;
        try {
            // "after" is not among the child's keys, so the right result is the text just found
            // plus this one key.
            TIniFile(path, "baron").WriteString("after", "1");
        } catch (const TRoderError&) {
            ++failedNextWrites;
        }
        // A write that threw can be counted here again. The figure is a sign of trouble, not an
        // exact count, and is only compared with zero.
        if (folder.Read("rb2sim.ini") != IniSetValue(text, "baron", "after", "1"))
            ++failedNextWrites;
        // Nothing but the file itself, whatever a temporary might be called.
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            temporariesSurviving += entry.path().filename() != "rb2sim.ini" ? 1 : 0;
    }
    std::cout << "kill rounds " << rounds << ", writer finished before the kill " << finished << ", writes done "
              << writesDone << ", temporary left by the killed writer " << temporariesLeft << ", torn files " << torn
              << ", temporary surviving the next write " << temporariesSurviving << ", failed next writes "
              << failedNextWrites << "\n";
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(temporariesSurviving, 0);
    EXPECT_EQ(failedNextWrites, 0);
    EXPECT_GT(temporariesLeft, 0) << "no kill landed inside a write; the rounds prove little";
}

// A panel killed while it makes the executable's backup: baron.exe is never changed
// without a whole backup beside it, a backup under its name is always whole, and the
// next change removes what the killed one left and completes the backup.
TEST(ExeKill, AKilledBackupNeverLeavesAChangedExecutableWithoutAWholeBackup)
{
    const char* asked = std::getenv("RODER_KILL_ROUNDS");
    // Half the rounds of the INI test, but at least one: 1000 asked gives 500, and 1 gives 1.
    const int rounds = asked ? std::max(1, std::atoi(asked) / 2) : 150;
    test::TempFolder folder;
    const std::string original = synthetic::SyntheticExeBytes();
    const auto nobodyHoldsIt = [](const std::string&) { return false; };
    // One whole change through the class under test. The child, the timing run and the follow-up
    // change all use it, so the measured time fits what gets killed.
    const auto change = [&](float value) {
        TExePatchFile exe(folder.Root(), nobodyHoldsIt);
        exe.Open();
        exe.WriteFloat32(GunnerTableOffset, value);
        exe.Close();
    };
    const auto reset = [&] {
        // Removing a file that is not there is no error, so this also works before the first
        // round.
        std::filesystem::remove(folder.Path(ExeBackupName));
        std::filesystem::remove(folder.Path(ExeBackupName + std::string(platform::TempSuffix)));
        folder.Write("baron.exe", original);
    };
    // Kills spread over one and a half times what a whole change takes here.
    reset();
    // Timed from a fresh reset, so the making of the backup is part of the measure.
    const auto started = std::chrono::steady_clock::now();
    change(900);
    const auto took = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started);
    // A change of 2000 us gives delays from 0 to 3100 us, so some kills come after the end. The
    // extra 100 keeps some spread when the change is very quick.
    std::uniform_int_distribution<long> delay(0, took.count() * 3 / 2 + 100);

    std::mt19937 random(20261221);
    int beforeBackup = 0, duringBackup = 0, afterBackup = 0, finished = 0, wrong = 0, failedNext = 0;
    for (int round = 0; round < rounds; ++round) {
        reset();
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            change(900);
            ::_exit(0);
        }
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        finished += WIFEXITED(status) ? 1 : 0;

        const std::string exe = folder.Read("baron.exe");
        const bool hasBackup = folder.Exists(ExeBackupName);
        const bool hasTemporary = folder.Exists(ExeBackupName + std::string(platform::TempSuffix));
        // The wrong cases are taken first: a backup that differs from the original, or a changed
        // executable with no backup. Only then is the round sorted by how far it got; a temporary
        // without a backup means the kill came during the copy. Rounds that finished count as
        // after the backup.
        if ((hasBackup && folder.Read(ExeBackupName) != original) || (exe != original && !hasBackup))
            ++wrong;
        else if (hasBackup)
            ++afterBackup;
        else if (hasTemporary)
            ++duringBackup;
        else
            ++beforeBackup;

        try {
            // 800 and not the child's 900, so the value found below can only come from this
            // change.
            change(800);
        } catch (const TRoderError&) {
            ++failedNext;
        }
        const std::set<std::string> want = {"baron.exe", ExeBackupName};
        std::set<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            names.insert(entry.path().filename().string());
        // Exactly two names, so any leftover fails. The backup must still hold the original bytes
        // even where the child had already written 900 to the executable.
        if (names != want || folder.Read(ExeBackupName) != original ||
            test::FloatAt(folder.Read("baron.exe"), GunnerTableOffset) != 800)
            ++failedNext;
    }
    std::cout << "backup kill rounds " << rounds << " (a change takes " << took.count()
              << " us): killed before the backup " << beforeBackup << ", during it " << duringBackup << ", after it "
              << afterBackup << ", finished before the kill " << finished << ", wrong " << wrong
              << ", next changes failed or left debris " << failedNext << "\n";
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(failedNext, 0);
    EXPECT_GT(duringBackup, 0) << "no kill landed inside the backup; the rounds prove little";
}

} // namespace
} // namespace roder
