#pragma once

namespace engine {
class Scheduler;
class Tweens;
class KeyValueStore;
class UrlOpener;
class Device;
class Clock;
}  // namespace engine

namespace services {
class AdManager;
}

namespace ui {

// The platform services the shell panels work with; all of them outlive the panels.
struct PanelServices {
    engine::Scheduler& scheduler;
    engine::Tweens& tweens;
    engine::KeyValueStore& store;
    engine::UrlOpener& urlOpener;
    engine::Device& device;
    // The run's rewarded videos; null in a run without them.
    services::AdManager* ads;
};

}  // namespace ui
