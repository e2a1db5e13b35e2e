#pragma once

namespace engine {
class Scheduler;
class Tweens;
class KeyValueStore;
class UrlOpener;
class Device;
class Clock;
}  // namespace engine

namespace ui {

// The platform services the shell panels work with; all of them outlive the panels.
struct PanelServices {
    engine::Scheduler& scheduler;
    engine::Tweens& tweens;
    engine::KeyValueStore& store;
    engine::UrlOpener& urlOpener;
    engine::Device& device;
};

}  // namespace ui
