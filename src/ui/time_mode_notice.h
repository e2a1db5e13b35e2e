#pragma once

namespace engine {
class KeyValueStore;
}

namespace ui {

// The "new" marker on the time-mode switch: shown until the player first operates that
// switch while it is showing, and then never again.
struct TimeModeNotice {
    static bool Visible(const engine::KeyValueStore& store);
    // Remembers for good that the player has seen it, written to disk at once.
    static void Dismiss(engine::KeyValueStore& store);
};

}  // namespace ui
