// Two programs saving the same INI file at the same moment: each save lands, one after
// the other, and neither takes the other's key away.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <string>

#include "gamefiles/TSimIniFile.h"
#include "platform/InOutError.h"
#include "support/TempFolder.h"
#include "tools/SyntheticGame.h"

namespace roder {
namespace {

// A writer process: waits at the gate, writes its key, and tells by its exit status
// whether the write was reported done.
pid_t StartWriter(const std::string& folder, int gate, const char* key)
{
    const pid_t pid = ::fork();
    if (pid != 0)
        return pid;
    char go = 0;
    if (::read(gate, &go, 1) != 1)
        ::_exit(2);
    try {
        TSimIniFile(folder).WriteInt(key, 4242);
    } catch (const TRoderError&) {
        ::_exit(1);
    }
    ::_exit(0);
}

bool Done(pid_t pid)
{
    int status = 0;
    return ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(IniContention, TwoWritersOfOneFileBothLand)
{
    // Several hundred rounds in the suite; RODER_RACE_ROUNDS asks for more.
    const char* asked = std::getenv("RODER_RACE_ROUNDS");
    const int rounds = asked ? std::atoi(asked) : 500;
    test::TempFolder folder;
    const std::string start = synthetic::SyntheticSimIniText();
    int bothKept = 0, oneRefused = 0, bothRefused = 0, lostUpdate = 0, debris = 0;
    for (int round = 0; round < rounds; ++round) {
        folder.Write("rb2sim.ini", start);
        int gate[2];
        ASSERT_EQ(::pipe(gate), 0);
        const pid_t first = StartWriter(folder.Root(), gate[0], "firstwriter");
        const pid_t second = StartWriter(folder.Root(), gate[0], "secondwriter");
        ASSERT_GT(first, 0);
        ASSERT_GT(second, 0);
        // Both are let go by one write, so neither has a head start of a process start.
        ASSERT_EQ(::write(gate[1], "gg", 2), 2);
        ::close(gate[0]);
        ::close(gate[1]);
        const bool firstDone = Done(first);
        const bool secondDone = Done(second);

        const std::string text = folder.Read("rb2sim.ini");
        const bool firstKept = text.find("firstwriter=4242\r\n") != std::string::npos;
        const bool secondKept = text.find("secondwriter=4242\r\n") != std::string::npos;
        if ((firstDone && !firstKept) || (secondDone && !secondKept))
            ++lostUpdate;
        else if (firstDone && secondDone)
            ++bothKept;
        else if (firstDone || secondDone)
            ++oneRefused;
        else
            ++bothRefused;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
            debris += entry.path().filename() != "rb2sim.ini" ? 1 : 0;
    }
    std::cout << "race rounds " << rounds << ": both kept " << bothKept << ", one refused " << oneRefused
              << ", both refused " << bothRefused << ", reported done with a key missing " << lostUpdate
              << ", files left beside the INI " << debris << "\n";
    EXPECT_EQ(bothKept, rounds);
    EXPECT_EQ(debris, 0);
}

} // namespace
} // namespace roder
