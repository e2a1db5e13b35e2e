#pragma once

#include <stdexcept>
#include <string>

namespace board_tools {

// Input that does not describe a board scenario; the message says what is wrong.
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs one JSON board scenario (a board, a shift rule and a list of path, match and
// reshuffle actions) and returns the JSON results as compact text.
std::string RunScenario(const std::string& input);

}  // namespace board_tools
