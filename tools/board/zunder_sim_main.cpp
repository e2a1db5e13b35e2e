// zunder-sim: plays random seeded games headlessly and checks every state.
#include <fstream>
#include <iostream>
#include <stdexcept>

#include "simulator.h"

int main(int argc, char** argv) {
    board_tools::SimulatorOptions options;
    try {
        options = board_tools::ParseSimulatorArguments({argv + 1, argv + argc});
    } catch (const std::invalid_argument& e) {
        std::cerr << "zunder-sim: " << e.what() << "\n"
                  << "usage: zunder-sim --games N --seed S [--shift K] [--columns C --rows R "
                     "--repeat R] [--trace FILE]\n";
        return 2;
    }
    std::ofstream trace;
    if (!options.tracePath.empty()) {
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
