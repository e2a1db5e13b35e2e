#pragma once

#include <memory>
#include <string>

#include "services/ads/ad_settings.h"
#include "services/ads/house_ad_view.h"
#include "services/ads/placement_ad_network.h"

namespace services {

// Our own network for builds without an advertising SDK: every placement is
// always filled with a built-in clip that runs for a countdown. Closing the
// overlay before the countdown ends skips the video; closing it after earns
// the reward. Runs entirely on the main thread.
class HouseAdNetwork : public PlacementAdNetwork {
  public:
    HouseAdNetwork(HouseAdTiming timing, std::unique_ptr<HouseAdView> view);

    void Initialize(const std::string& gameId, bool testMode,
                    PlacementAdListener& listener) override;
    void Load(const std::string& placementId, PlacementAdListener& listener) override;
    void Show(const std::string& placementId, PlacementAdListener& listener) override;

    // Moves the running video on by real time; called once per frame.
    void Advance(float seconds);
    bool IsShowing() const { return showListener_ != nullptr; }

  private:
    void ClosePressed();

    HouseAdTiming timing_;
    std::unique_ptr<HouseAdView> view_;
    bool initialized_ = false;
    PlacementAdListener* showListener_ = nullptr;
    std::string showingPlacement_;
    float elapsed_ = 0;
    bool finished_ = false;
};

}  // namespace services
