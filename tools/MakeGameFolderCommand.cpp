/*
 * Parses the arguments in one pass, then has MakeSyntheticGameFolder write the single folder
 * named, with its default options. Help goes to out and errors go to err, both passed in by the
 * caller, so the command can run without a process of its own.
 */
#include "tools/MakeGameFolderCommand.h"

#include <exception>

#include "tools/SyntheticGame.h"

namespace roder::synthetic {

namespace {

constexpr const char* kUsage = "usage: make-game-folder [-h | --help] [--] <folder>\n"
                               "Writes a synthetic game folder (nothing in it comes from a real game)\n"
                               "for demos and manual tests.\n";

} // namespace

int RunMakeGameFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::vector<std::string> folders;
    bool options = true;
    for (const std::string& arg : args) {
        if (options && arg == "--") {
            options = false;
        } else if (options && (arg == "-h" || arg == "--help")) {
            out << kUsage;
            return 0;
        } else if (options && arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1 and does not get here: it counts as a folder name, as does
            // "-x" once "--" has been seen.
            err << "make-game-folder: unknown option '" << arg << "'\n" << kUsage;
            return 2;
        } else {
            folders.push_back(arg);
        }
    }
    if (folders.size() != 1) {
        err << kUsage;
        return 2;
    }
    try {
        MakeSyntheticGameFolder(folders.front());
    } catch (const std::exception& e) {
        err << "make-game-folder: " << e.what() << '\n';
        return 1;
    }
    out << "synthetic game folder written to " << folders.front() << '\n';
    return 0;
}

} // namespace roder::synthetic
