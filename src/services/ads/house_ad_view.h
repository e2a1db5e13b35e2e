#pragma once

#include <functional>

namespace services {

// The full-screen overlay of the house network's video: a short animation,
// a countdown and a close button. The view only draws and reports the close
// button; the network decides what the time and the button mean.
class HouseAdView {
  public:
    virtual ~HouseAdView() = default;
    // Puts the overlay in front of everything for a video of `totalSeconds`;
    // `closePressed` runs on the main thread each time the player presses the
    // close button.
    virtual void Open(float totalSeconds, std::function<void()> closePressed) = 0;
    // Once per frame while the video runs.
    virtual void ShowProgress(float elapsedSeconds, int secondsLeft) = 0;
    // The video has run to its end and closing now earns the reward; called
    // once per frame from then on until the overlay closes.
    virtual void ShowFinished() = 0;
    virtual void Close() = 0;
    // False once the overlay is gone, closed or taken away with its scene.
    virtual bool IsOpen() const = 0;
};

}  // namespace services
