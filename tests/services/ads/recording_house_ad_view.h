#pragma once

#include <functional>
#include <vector>

#include "services/ads/house_ad_view.h"

namespace services::testing {

// Remembers what the house network asked the overlay to show and lets the
// test press the close button.
class RecordingHouseAdView : public HouseAdView {
  public:
    void Open(float totalSeconds, std::function<void()> closePressed) override {
        total = totalSeconds;
        open = true;
        finished = false;
        close = std::move(closePressed);
        secondsShown.clear();
        ++opened;
    }
    void ShowProgress(float elapsedSeconds, int secondsLeft) override {
        elapsed = elapsedSeconds;
        // Repeated seconds collapse into one entry: frames reporting 5, 5, 4 leave 5, 4.
        if (secondsShown.empty() || secondsShown.back() != secondsLeft) {
            secondsShown.push_back(secondsLeft);
        }
    }
    void ShowFinished() override { finished = true; }
    void Close() override { open = false; }
    bool IsOpen() const override { return open; }

    void PressClose() {
        // Runs a copy, since the handler may reopen the view and so replace close while it runs.
        if (auto handler = close) handler();
    }

    bool open = false;
    bool finished = false;
    int opened = 0;
    float elapsed = 0;
    float total = 0;
    std::vector<int> secondsShown;
    std::function<void()> close;
};

}  // namespace services::testing
