#pragma once

#include <memory>
#include <string>

#include "engine/core/owner.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"
#include "services/ads/ad_settings.h"
#include "services/ads/house_ad_view.h"
#include "services/ads/placement_ad_network.h"

namespace services {

// Our own network for builds without an advertising SDK: every placement is
// always filled with a built-in clip that runs for a countdown on real time.
// Closing the overlay before the countdown ends skips the video; closing it
// after earns the reward. Runs entirely on the main thread.
class HouseAdNetwork : public PlacementAdNetwork, public engine::Owner {
  public:
    HouseAdNetwork(HouseAdTiming timing, std::unique_ptr<HouseAdView> view,
                   engine::Scheduler& scheduler);

    void Initialize(const std::string& gameId, bool testMode,
                    PlacementAdListener& listener) override;
    void Load(const std::string& placementId, PlacementAdListener& listener) override;
    void Show(const std::string& placementId, PlacementAdListener& listener) override;

    bool IsShowing() const { return showListener_ != nullptr; }

  private:
    engine::Task AsyncPlayClip();
    void ClosePressed();

    HouseAdTiming timing_;
    std::unique_ptr<HouseAdView> view_;
    engine::Scheduler& scheduler_;
    engine::TaskHandle clip_;
    bool initialized_ = false;
    PlacementAdListener* showListener_ = nullptr;
    std::string showingPlacement_;
    bool finished_ = false;
};

}  // namespace services
