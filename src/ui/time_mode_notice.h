#pragma once

namespace engine {
class KeyValueStore;
}

namespace ui {

// The "new" marker on the time-mode switch: shown until the player first operates that
// switch while it is showing, and then never again. The settings button's badge, which
// points the way to it, goes as soon as the player has opened the settings.
struct TimeModeNotice {
    static bool Visible(const engine::KeyValueStore& store);
    // Remembers for good that the player has seen it, written to disk at once.
    static void Dismiss(engine::KeyValueStore& store);
    // Whether the settings button still points to the notice.
    static bool BadgeVisible(const engine::KeyValueStore& store);
    // Remembers for good that the player has opened the settings, written to disk at once.
    static void SettingsOpened(engine::KeyValueStore& store);
};

}  // namespace ui
