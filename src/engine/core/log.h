#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The debug log: every line goes to standard error and is kept so tests can
// read what the game reported. Safe to call from any thread.
class Log {
  public:
    static void Write(std::string_view line);
    static std::vector<std::string> Lines();
    static bool Contains(std::string_view text);
    static void Clear();
    // Keep lines off standard error (tests that expect many lines).
    static void SetQuiet(bool quiet);

  private:
    static std::mutex mutex_;
    static std::vector<std::string> lines_;
    static bool quiet_;
};

}  // namespace engine
