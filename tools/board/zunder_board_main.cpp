// zunder-board: runs one JSON board scenario from a file or standard input.
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

#include "scenario.h"

// Loads the whole scenario into memory before RunScenario sees it, so the file and standard input
// share one path. The result goes to standard output and complaints to standard error; a wrong
// call, an unreadable file or a ScenarioError exits with 2.
int main(int argc, char** argv) {
    if (argc > 2) {
        std::cerr << "usage: zunder-board [SCENARIO.json]   (standard input without a file)\n";
        return 2;
    }
    std::string text;
    if (argc == 2) {
        std::ifstream file(argv[1], std::ios::binary);
        if (!file) {
            std::cerr << "zunder-board: cannot read " << argv[1] << "\n";
            return 2;
        }
        text.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    } else {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
    }
    try {
        board_tools::RunScenario(text, std::cout);
        // Reached only when RunScenario returns normally.
        std::cout << "\n";
    } catch (const board_tools::ScenarioError& e) {
        std::cerr << "zunder-board: " << e.what() << "\n";
        return 2;
    }
    return 0;
}
