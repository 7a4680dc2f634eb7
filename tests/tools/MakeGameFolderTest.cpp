// make-game-folder's command line: help and unknown options write nothing; a folder, even one
// whose name starts with a dash after "--", gets the synthetic game.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempFolder.h"
#include "tools/MakeGameFolderCommand.h"

namespace roder::test {
namespace {

struct TCommandCase {
    std::vector<std::string> args;
    int exitCode;
    const char* out;     // a line the standard output must hold ("" for none)
    const char* err;     // likewise the error output
    const char* written; // the folder that gets baron.exe, nullptr when nothing may be written
};

// GoogleTest finds this function by argument-dependent lookup and uses it to name the parameter
// when a case fails. The case {"demo", "--help"} reads as "make-game-folder demo --help" instead
// of a dump of bytes.
void PrintTo(const TCommandCase& c, std::ostream* os)
{
    *os << "make-game-folder";
    for (const std::string& arg : c.args)
        *os << ' ' << arg;
}

class MakeGameFolderCommand : public ::testing::TestWithParam<TCommandCase> {};

TEST_P(MakeGameFolderCommand, WritesTheFolderOrRefusesWithoutWriting)
{
    const TCommandCase& c = GetParam();
    TempFolder folder;
    const std::filesystem::path before = std::filesystem::current_path();
    // The folder arguments are relative, so the command has to run inside the temporary folder for
    // its output to land there. The working directory belongs to the whole process, which is why
    // it is put back before any check is made.
    std::filesystem::current_path(folder.Root());
    std::ostringstream out, err;
    const int exitCode = synthetic::RunMakeGameFolder(c.args, out, err);
    std::filesystem::current_path(before);

    EXPECT_EQ(exitCode, c.exitCode);
    // Searching for "" succeeds at position 0, so a case that expects no output passes here
    // whatever was printed. The two checks below close that gap by asking for an empty stream.
    EXPECT_NE(out.str().find(c.out), std::string::npos) << out.str();
    EXPECT_NE(err.str().find(c.err), std::string::npos) << err.str();
    if (*c.out == '\0') {
        EXPECT_EQ(out.str(), "");
    }
    if (*c.err == '\0') {
        EXPECT_EQ(err.str(), "");
    }
    // Only the top level is listed: one entry with the expected name, or none at all.
    std::vector<std::string> made;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Root()))
        made.push_back(entry.path().filename().string());
    if (c.written) {
        EXPECT_EQ(made, std::vector<std::string>{c.written});
        EXPECT_TRUE(folder.Exists(std::string(c.written) + "/baron.exe"));
    } else {
        // The streamed message is evaluated only when the check fails, and then the list has a
        // first element to show.
        EXPECT_TRUE(made.empty()) << made.front();
    }
}

constexpr const char* kUsage = "usage: make-game-folder [-h | --help] [--] <folder>";

// Help wins even after a folder name and exits with 0 on the standard output, while a wrong
// command line exits with 2 on the error output. After "--" the same "--help" is just a folder
// name.
INSTANTIATE_TEST_SUITE_P(
    Arguments, MakeGameFolderCommand,
    ::testing::Values(TCommandCase{{"demo"}, 0, "synthetic game folder written to demo", "", "demo"},
                      TCommandCase{{"--help"}, 0, kUsage, "", nullptr}, TCommandCase{{"-h"}, 0, kUsage, "", nullptr},
                      TCommandCase{{"demo", "--help"}, 0, kUsage, "", nullptr},
                      TCommandCase{{"--hlep"}, 2, "", "unknown option '--hlep'", nullptr},
                      TCommandCase{{"-x", "demo"}, 2, "", kUsage, nullptr}, TCommandCase{{}, 2, "", kUsage, nullptr},
                      TCommandCase{{"demo", "other"}, 2, "", kUsage, nullptr},
                      TCommandCase{{"--", "-odd"}, 0, "written to -odd", "", "-odd"},
                      TCommandCase{{"--", "--help"}, 0, "written to --help", "", "--help"}));

} // namespace
} // namespace roder::test
