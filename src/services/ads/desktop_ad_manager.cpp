/*
 * Puts the ad service together for the desktop. The house network, with its canvas overlay, fills
 * the placement slot, offline networks fill the other two, and small lambdas connect the service
 * to the context's queue and resources. The settings are read separately and passed in by the
 * caller.
 */
#include "services/ads/desktop_ad_manager.h"

#include <filesystem>

#include "engine/resources/asset_directory.h"
#include "services/ads/canvas_house_ad_view.h"
#include "services/ads/house_ad_network.h"
#include "services/ads/offline_ad_networks.h"

namespace services {

std::unique_ptr<AdManager> CreateDesktopAdManager(engine::Context& context, AdSettings settings) {
    auto view = std::make_unique<CanvasHouseAdView>(context, context.resources(),
                                                    settings.houseLook, settings.house.pairSeconds);
    auto house =
        std::make_unique<HouseAdNetwork>(settings.house, std::move(view), context.scheduler());
    engine::MainThreadQueue& queue = context.queue();
    const engine::Resources& resources = context.resources();
    // `settings` is moved only here, after its look and timing were used above.
    return std::make_unique<AdManager>(
        AdManager::Networks{std::make_unique<OfflineUnitAdNetwork>(),
                            std::make_unique<OfflineCachedVideoNetwork>(), std::move(house)},
        std::move(settings),
        [&queue](std::function<void()> action) { queue.Post(std::move(action)); },
        [&resources](std::string_view name) { return resources.Text(name); });
}

AdSettings LoadAdSceneSettings() {
    // A separate resource root at the scene folder, needed only until the text has been parsed.
    const engine::Resources scene(engine::AssetDirectory() / "scene");
    if (std::optional<std::string> text = scene.Text("ads")) return AdSettings::Parse(*text);
    return AdSettings{};
}

}  // namespace services
