// zunder-sim: plays random seeded games headlessly and checks every state; with
// --catalogue, plays the shipped levels through the game scene as a player would.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "catalogue_player.h"
#include "simulator.h"

namespace {

// Offers two modes behind one executable, and the arguments alone pick which parser and player
// run. Both print a summary line to standard output and share the exit codes: 0 for a good run, 1
// when play itself fell short, 2 for unusable arguments or trace file.
constexpr const char* kUsage =
    "usage: zunder-sim --games N --seed S [--shift K] [--columns C --rows R --repeat R] "
    "[--trace FILE]\n"
    "       zunder-sim --catalogue [--pace SECONDS] [--levels A-B] [--seed S]\n";

int PlayCatalogue(const std::vector<std::string>& arguments) {
    player::PlayerOptions options;
    try {
        options = player::ParsePlayerArguments(arguments);
    } catch (const std::invalid_argument& e) {
        std::cerr << "zunder-sim: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // With nullopt the scene keeps its own level list. Each level's line is printed as it ends, so
    // the summary comes last.
    const std::vector<player::LevelResult> results =
        player::PlayCatalogue(options, std::nullopt, &std::cout);
    const player::CatalogueSummary summary = player::Summarise(options, results);
    std::cout << summary.Line() << "\n";
    // With --levels 3-5, clearing two of three levels gives 1; a range past the last level plays
    // nothing and gives 0.
    return summary.cleared == summary.levels ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (std::find(arguments.begin(), arguments.end(), "--catalogue") != arguments.end())
        return PlayCatalogue(arguments);
    board_tools::SimulatorOptions options;
    try {
        options = board_tools::ParseSimulatorArguments(arguments);
    } catch (const std::invalid_argument& e) {
        std::cerr << "zunder-sim: " << e.what() << "\n" << kUsage;
        return 2;
    }
    // Declared out here because Simulate writes through a pointer to it.
    std::ofstream trace;
    if (!options.tracePath.empty()) {
        // Opened before play, so an unwritable path fails at once; an earlier trace is
        // overwritten.
        trace.open(options.tracePath, std::ios::binary | std::ios::trunc);
        if (!trace) {
            std::cerr << "zunder-sim: cannot write " << options.tracePath << "\n";
            return 2;
        }
    }
    const board_tools::SimulatorSummary summary =
        board_tools::Simulate(options, options.tracePath.empty() ? nullptr : &trace);
    std::cout << summary.Line() << "\n";
    if (summary.inexactStates > 0) {
        std::cerr << "zunder-sim: first inexact state: " << summary.firstFault << "\n";
        return 1;
    }
    return 0;
}
