#pragma once

#include <string>

namespace engine {

// What the game asks of the device it runs on: names for the feedback mail, a short
// buzz, and keeping the screen lit during play.
class Device {
  public:
    virtual ~Device() = default;

    // The device's maker and model, e.g. "LENOVO ThinkPad X1".
    virtual std::string Model() const = 0;
    // The operating system and its version, e.g. "Debian GNU/Linux 12 (bookworm), Linux 6.1.0".
    virtual std::string OperatingSystem() const = 0;
    virtual void Vibrate() = 0;
    virtual void KeepScreenAwake(bool awake) = 0;

    // The game's version, as built.
    static std::string AppVersion();
};

}  // namespace engine
