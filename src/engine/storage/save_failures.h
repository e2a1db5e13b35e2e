#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

// The player hears once per run, in plain words, that what they do is not being kept: the
// data directory is read-only, the disk is full, or the store cannot be opened. The first
// failure prints one line on standard error (with or without --verbose) and reaches the
// listener, which shows it in the game; a failure before there is a listener is handed to
// the first one set. Later failures are only logged. Main thread only.
class SaveFailures {
  public:
    using Listener = std::function<void(const std::string& message)>;

    // A save that did not reach the disk; `what` says which (a file name, "settings").
    static void Report(std::string_view what);
    // The scene that shows the message; a later scene's listener replaces an earlier one's.
    static void SetListener(const void* owner, Listener listener);
    // Drops the listener if `owner` set it.
    static void ClearListener(const void* owner);
    // The message the player gets, naming the data directory.
    static std::string Message();
    static bool Reported();
    // Forgets that the player was told, for a new data directory.
    static void Reset();

  private:
    static Listener listener_;
    static const void* owner_;
    static bool reported_;
    static bool delivered_;
};

}  // namespace engine
