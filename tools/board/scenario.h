#pragma once

#include <ostream>
#include <stdexcept>
#include <string>

namespace board_tools {

// Input that does not describe a board scenario; the message says what is wrong.
class ScenarioError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Runs one JSON board scenario (a board, a shift rule and a list of path, match and
// reshuffle actions) and writes the JSON results to out as compact text, each result
// as soon as it is produced. Input that does not describe a scenario is refused
// before anything is written, except a path between cells that turn out to be empty
// when it runs: that error comes after the results before it.
void RunScenario(const std::string& input, std::ostream& out);
// The same, returning the whole text.
std::string RunScenario(const std::string& input);

}  // namespace board_tools
