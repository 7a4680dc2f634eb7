// A writer killed at random moments: the INI file is always the old or the new text
// in full, and a temporary file the dead writer left does not survive the next write.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "gamefiles/TIniFile.h"
#include "platform/InOutError.h"
#include "platform/Platform.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

// The child's writes: new keys first, so the file grows, then new values.
std::string Key(int j)
{
    return "key" + std::to_string(j % 150);
}

std::string Value(int j)
{
    return std::to_string(j * 7919);
}

TEST(IniKill, AKilledWriterLeavesAWholeFileAndTheNextWriteNoTemporary)
{
    // A few hundred rounds in the suite; RODER_KILL_ROUNDS asks for more.
    const char* asked = std::getenv("RODER_KILL_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 300;
    constexpr int kWrites = 400;

    test::TempFolder folder;
    const std::string path = folder.Path("rb2sim.ini");
    std::vector<std::string> versions{synthetic::SyntheticSimIniText()};
    for (int j = 0; j < kWrites; ++j)
        versions.push_back(IniSetValue(versions.back(), "baron", Key(j), Value(j)));
    std::unordered_map<std::string, int> versionOf;
    for (int j = 0; j <= kWrites; ++j)
        versionOf.emplace(versions[static_cast<std::size_t>(j)], j);

    std::mt19937 random(20261221);
    int torn = 0, temporariesLeft = 0, temporariesSurviving = 0, failedNextWrites = 0, finished = 0;
    long writesDone = 0;
    for (int round = 0; round < rounds; ++round) {
        folder.Write("rb2sim.ini", versions[0]);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            TIniFile ini(path, "baron");
            for (int j = 0; j < kWrites; ++j)
                ini.WriteString(Key(j), Value(j));
            ::_exit(0);
        }
        ::usleep(std::uniform_int_distribution<useconds_t>(0, 12000)(random));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        finished += WIFEXITED(status) ? 1 : 0;

        const std::string text = folder.Read("rb2sim.ini");
        const auto found = versionOf.find(text);
        if (found == versionOf.end()) {
            ++torn;
            continue;
        }
        writesDone += found->second;
        temporariesLeft += folder.Exists("rb2sim.ini" + std::string(platform::TempSuffix)) ? 1 : 0;
        try {
            TIniFile(path, "baron").WriteString("after", "1");
        } catch (const TRoderError&) {
            ++failedNextWrites;
        }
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

} // namespace
} // namespace roder
