// make-game-folder <folder>: writes a synthetic game folder for demos and manual tests.
#include <iostream>
#include <string>
#include <vector>

#include "tools/MakeGameFolderCommand.h"

int main(int argc, char** argv)
{
    return roder::synthetic::RunMakeGameFolder(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
