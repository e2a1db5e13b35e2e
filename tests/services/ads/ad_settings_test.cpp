/*
 * Checks how JSON text becomes an AdSettings value. One test parses a filled-in document and reads
 * the fields back; the other parses unusable text and compares the result with a
 * default-constructed value. Parse reports no error in either case, so a bad configuration shows
 * only as default values.
 */
#include "services/ads/ad_settings.h"

#include <gtest/gtest.h>

namespace services {
namespace {

TEST(AdSettings, ReadsEveryValue) {
    const AdSettings settings = AdSettings::Parse(R"({
        "rewardedAdUnitId":"unit-1","placementGameId":"game-2","placementTestMode":true,
        "rewardedPlacementId":"Rewarded_X","house":{"countdownSeconds":3.5,"pairSeconds":0.5},
        "houseOverlay":{"backdropColor":[0,0.5,1,0.25],"tilePictures":["Tiles/toys/kite"],
                        "tileSize":90}})");
    EXPECT_EQ(settings.rewardedAdUnitId, "unit-1");
    EXPECT_EQ(settings.placementGameId, "game-2");
    EXPECT_TRUE(settings.placementTestMode);
    EXPECT_EQ(settings.rewardedPlacementId, "Rewarded_X");
    EXPECT_FLOAT_EQ(settings.house.countdownSeconds, 3.5f);
    EXPECT_FLOAT_EQ(settings.house.pairSeconds, 0.5f);
    EXPECT_EQ(settings.houseLook.backdropColor, (engine::Color{0, 0.5f, 1, 0.25f}));
    EXPECT_EQ(settings.houseLook.tilePictures, std::vector<std::string>{"Tiles/toys/kite"});
    EXPECT_FLOAT_EQ(settings.houseLook.tileSize, 90);
    // The JSON above has no font size, so this shows that a partly filled houseOverlay keeps the
    // default for what it omits.
    EXPECT_FLOAT_EQ(settings.houseLook.fontSize, HouseAdLook{}.fontSize);
}

// The inputs go from broken syntax and a wrong top-level type to a string in place of a bool and
// countdowns out of range.
TEST(AdSettings, FallsBackToDefaults) {
    const AdSettings defaults;
    for (const char* text :
         {"not json", "[]", R"({"placementTestMode":"yes"})", R"({"house":{"countdownSeconds":0}})",
          R"({"house":{"countdownSeconds":-2}})", R"({"house":{"countdownSeconds":100000}})"}) {
        SCOPED_TRACE(text);
        const AdSettings settings = AdSettings::Parse(text);
        EXPECT_EQ(settings.placementTestMode, defaults.placementTestMode);
        EXPECT_EQ(settings.rewardedPlacementId, defaults.rewardedPlacementId);
        // Countdowns of 0, -2 and 100000 give the default, not the nearest allowed number.
        EXPECT_FLOAT_EQ(settings.house.countdownSeconds, defaults.house.countdownSeconds);
        EXPECT_FLOAT_EQ(settings.house.pairSeconds, defaults.house.pairSeconds);
        EXPECT_EQ(settings.houseLook.backdropColor, defaults.houseLook.backdropColor);
    }
}

}  // namespace
}  // namespace services
