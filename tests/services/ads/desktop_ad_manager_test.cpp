#include "services/ads/desktop_ad_manager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/ads/recording_house_ad_view.h"

namespace services::testing {
namespace {

// The shipped "ad_configs" and scene values give the desktop player videos
// that can actually be watched.
TEST(DesktopAdManager, ShippedDataServesTheHouseVideoFirst) {
    engine::MainThreadQueue queue;
    engine::Scheduler scheduler;
    const engine::Resources resources;
    const AdSettings settings = LoadAdSceneSettings();
    auto viewOwned = std::make_unique<RecordingHouseAdView>();
    RecordingHouseAdView& view = *viewOwned;
    auto manager =
        CreateDesktopAdManager(queue, scheduler, resources, settings, std::move(viewOwned));
    ASSERT_TRUE(manager->Start());

    ASSERT_FALSE(manager->listAdConfig().empty());
    EXPECT_EQ(manager->listAdConfig().front().adProvider, AD_PROVIDER_PLACEMENT);
    std::optional<AdConfig> ad = manager->AdAvailable(ADKIND_REWARD);
    ASSERT_TRUE(ad.has_value());
    EXPECT_EQ(ad->adProvider, AD_PROVIDER_PLACEMENT);

    std::vector<bool> results;
    manager->ShowRewardAd(*ad, [&](bool earned) { results.push_back(earned); });
    ASSERT_TRUE(view.open);
    EXPECT_EQ(view.secondsShown.front(), static_cast<int>(settings.house.countdownSeconds));
    for (int frame = 0; frame < 100 && !view.finished; ++frame) scheduler.Tick(0.5);
    ASSERT_TRUE(view.finished);
    view.PressClose();
    queue.RunAll();
    EXPECT_THAT(results, ::testing::ElementsAre(true));
}

}  // namespace
}  // namespace services::testing
