#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: every line is kept so tests can read what the game
// reported, and goes to standard error only when the player asked for it
// (--verbose). Notices are the few lines a player must see (no sound device,
// no game data): they always reach standard error. Safe to call from any
// thread.
class Log {
  public:
    static void Write(std::string_view line);
    static void Notice(std::string_view line);
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view text);
    static void Clear();
    // Debug lines on standard error too.
    static void SetVerbose(bool verbose);
    static bool Verbose();
    // Keeps even notices off standard error (tests that expect many lines).
    static void SetQuiet(bool quiet);

  private:
    static void Keep(std::string_view line, bool console);

    static std::mutex mutex_;
    static std::vector<std::string> lines_;
    static bool verbose_;
    static bool quiet_;
};

}  // namespace engine
