#pragma once
// The command line of make-game-folder: [-h | --help] [--] <folder>.
#include <ostream>
#include <string>
#include <vector>

namespace roder::synthetic {

// Runs the command with its arguments (without the program name): writes the folder, or
// the usage for -h/--help. Refuses an unknown option and a wrong number of folders without
// writing anything. Returns the exit code: 0 done, 1 the folder could not be written, 2 a
// wrong command line.
int RunMakeGameFolder(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace roder::synthetic
