#pragma once

#include <functional>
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
    // A short buzz of the device's motor, and of the gamepads' when the shell
    // connected them.
    void Vibrate() {
        Buzz();
        if (rumble_) rumble_();
    }
    void SetRumble(std::function<void()> rumble) { rumble_ = std::move(rumble); }
    // A motor of its own to vibrate with (a phone); a desktop has none, and
    // its buzz goes to a gamepad's rumble instead.
    virtual bool HasVibrator() const { return true; }
    virtual void KeepScreenAwake(bool awake) = 0;

    // The game's version, as built.
    static std::string AppVersion();

  protected:
    virtual void Buzz() = 0;

  private:
    std::function<void()> rumble_;
};

}  // namespace engine
