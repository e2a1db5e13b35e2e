#pragma once

#include <string>
#include <string_view>

namespace services {

// How long the house network's own video runs.
struct HouseAdTiming {
    float countdownSeconds = 5;
};

// Deployment values of the advertising service, kept with the scene data in
// assets/scene/ads.json rather than in code.
struct AdSettings {
    std::string rewardedAdUnitId = "zunder-rewarded";
    std::string placementGameId = "zunder";
    bool placementTestMode = false;
    std::string rewardedPlacementId = "rewarded";
    HouseAdTiming house;

    // Missing keys keep their defaults; text that cannot be read gives the
    // defaults and a log line.
    static AdSettings Parse(std::string_view text);
};

}  // namespace services
