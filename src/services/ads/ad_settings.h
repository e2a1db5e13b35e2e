#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace services {

// How long the house network's own video runs.
struct HouseAdTiming {
    float countdownSeconds = 5;
    // The tip's beat: a pair is tapped, joined and gone in about one beat, and the tiles
    // have slid by the end of the second.
    float pairSeconds = 1.25f;
};

// How the house video's overlay looks, in canvas units.
struct HouseAdLook {
    // Opaque: nothing of the game shows through while the video runs.
    engine::Color backdropColor{0.05f, 0.07f, 0.12f, 1};
    engine::Color textColor{1, 1, 1, 1};
    // Pictures of the tiles on the tips' boards, as resource names; the pair the tip joins
    // shows the first.
    std::vector<std::string> tilePictures{"Tiles/fruit/apple", "Tiles/fruit/banana",
                                          "Tiles/fruit/avocado", "Tiles/fruit/blueberries"};
    float tileSize = 150;
    float fontSize = 48;
    float closeButtonSize = 110;
};

// Deployment values of the advertising service, kept with the scene data in
// assets/scene/ads.json rather than in code.
struct AdSettings {
    std::string rewardedAdUnitId = "zunder-rewarded";
    std::string placementGameId = "zunder";
    bool placementTestMode = false;
    std::string rewardedPlacementId = "rewarded";
    HouseAdTiming house;
    HouseAdLook houseLook;

    // Missing keys keep their defaults; text that cannot be read gives the
    // defaults and a log line.
    static AdSettings Parse(std::string_view text);
};

}  // namespace services
