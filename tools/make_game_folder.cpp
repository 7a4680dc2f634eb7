// make-game-folder <folder>: writes a synthetic game folder for demos and manual tests.
#include <exception>
#include <iostream>

#include "tools/SyntheticGame.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make-game-folder <folder>\n";
        return 2;
    }
    try {
        roder::synthetic::MakeSyntheticGameFolder(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "make-game-folder: " << e.what() << '\n';
        return 1;
    }
    std::cout << "synthetic game folder written to " << argv[1] << '\n';
    return 0;
}
