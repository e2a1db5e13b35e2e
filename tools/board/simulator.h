#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace board_tools {

struct SimulatorOptions {
    long long games = 0;
    std::uint64_t seed = 0;
    std::optional<int> shift;  // drawn per game when unset, likewise the three below
    std::optional<int> columns;
    std::optional<int> rows;
    std::optional<int> repeat;
    std::string tracePath;
    // Share of the dealt pairs taken off before play (0 to 1): the game then starts from a
    // board with empty cells anywhere, as a restored game or the tutorial may.
    double removedPairShare = 0;
};

struct SimulatorSummary {
    long long games = 0;
    long long matches = 0;
    long long reshuffles = 0;
    int maxReshuffleAttempts = 0;
    long long inexactStates = 0;
    // What the final full-search check of the matches had to mend after the index rules.
    long long appendedByCheck = 0;
    long long droppedByCheck = 0;
    std::string firstFault;  // what the first inexact state got wrong

    std::string Line() const;
};

// Parses the command line; throws std::invalid_argument with a message for the user.
SimulatorOptions ParseSimulatorArguments(const std::vector<std::string>& arguments);

// Plays random seeded games through the game's own match code and checks every state
// against the independent oracle. `trace`, when given, receives one JSON line per event.
SimulatorSummary Simulate(const SimulatorOptions& options, std::ostream* trace);

}  // namespace board_tools
