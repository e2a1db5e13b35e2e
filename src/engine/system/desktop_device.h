#pragma once

#include <string>

#include "engine/system/device.h"

namespace engine {

// The Linux desktop: names from the firmware tables and uname, no vibration motor (gamepads rumble
// instead), and the screen saver held off through SDL.
class DesktopDevice final : public Device {
  public:
    // `root` is where /sys and /etc are looked up; tests point it at a fixture.
    explicit DesktopDevice(std::string root = "");

    std::string Model() const override;
    std::string OperatingSystem() const override;
    bool HasVibrator() const override { return false; }
    void KeepScreenAwake(bool awake) override;

  protected:
    void Buzz() override {}

  private:
    std::string ReadLine(const std::string& path) const;
    std::string DistributionName() const;

    std::string root_;
};

}  // namespace engine
