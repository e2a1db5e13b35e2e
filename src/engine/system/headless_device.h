#pragma once

#include <string>
#include <utility>

#include "engine/system/device.h"

namespace engine {

// The headless device: names a test chooses, and a record of every buzz and of whether
// the screen is being kept awake.
class HeadlessDevice final : public Device {
  public:
    HeadlessDevice(std::string model = "Headless Device", std::string os = "Headless OS 1.0")
        : model_(std::move(model)), os_(std::move(os)) {}

    std::string Model() const override { return model_; }
    std::string OperatingSystem() const override { return os_; }
    bool HasVibrator() const override { return vibrator_; }
    // A test stands in for a desktop with false.
    void SetVibrator(bool has) { vibrator_ = has; }
    void KeepScreenAwake(bool awake) override { screenAwake_ = awake; }

    int Vibrations() const { return vibrations_; }
    bool ScreenKeptAwake() const { return screenAwake_; }

  protected:
    void Buzz() override { ++vibrations_; }

  private:
    std::string model_;
    std::string os_;
    int vibrations_ = 0;
    bool screenAwake_ = false;
    bool vibrator_ = true;
};

}  // namespace engine
