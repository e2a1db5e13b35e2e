#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/owner.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_settings.h"
#include "services/ads/cached_video_network.h"
#include "services/ads/placement_ad_network.h"
#include "services/ads/unit_ad_network.h"

namespace services {

// The service through which the game shows rewarded videos, one per run, handed to
// the panels that offer them. Buttons that promise a bonus ask
// `AdAvailable(ADKIND_REWARD)`, then `ShowRewardAd` with a handler that grants the
// bonus only on true.
//
// Networks may report on threads of their own. Their results reach the
// handler through the main-thread queue, so the handler always runs on the
// main thread, at the earliest in the next frame, and at most once per show.
class AdManager : public engine::Owner, private PlacementAdListener {
  public:
    using RewardCallback = std::function<void(bool earned)>;
    // Runs an action on the main thread in a later frame; callable from any thread.
    using MainThreadPoster = std::function<void(std::function<void()>)>;
    // Text of a resource shipped with the game, or none when it is missing.
    using TextResourceReader = std::function<std::optional<std::string>(std::string_view name)>;

    struct Networks {
        std::unique_ptr<UnitAdNetwork> unit;
        std::unique_ptr<CachedVideoNetwork> cachedVideo;
        std::unique_ptr<PlacementAdNetwork> placement;
    };

    AdManager(Networks networks, AdSettings settings, MainThreadPoster post,
              TextResourceReader readText);
    ~AdManager() override;
    AdManager(const AdManager&) = delete;
    AdManager& operator=(const AdManager&) = delete;

    // Start of the service: reads "ad_configs" and initialises the networks, once.
    void Start();
    void InitializeAds();

    // The first entry of the given kind whose network has a video ready, in
    // the order of "ad_configs". Networks found not ready are told to load.
    std::optional<AdConfig> AdAvailable(int kind);
    bool rewardAvailable(const AdConfig& entry);
    // `callback` replaces any handler still waiting for an earlier video.
    void ShowRewardAd(const AdConfig& entry, RewardCallback callback);

    const std::vector<AdConfig>& listAdConfig() const { return listAdConfig_; }
    bool alreadyLoad() const { return alreadyLoad_; }
    bool rewardSuceeded() const { return rewardSuceeded_; }
    bool HasPendingCallback() const { return callbackPending_; }

    // The player closed a video before its end, so its handler was told false. Whichever
    // scene shows the game's messages listens, for as long as `owner` lives; a later
    // listener replaces an earlier one. It runs on the main thread after the handler.
    void SetClosedEarlyListener(const engine::Owner& owner, std::function<void()> listener);

  private:
    enum class Network { Unit, CachedVideo, Placement, None };
    static Network NetworkOf(const AdConfig& entry);

    void LoadUnitRewardedAd();
    void LoadPlacement();
    // What ended a video: the player closing it (false then means closed early), or
    // anything else.
    enum class Ending { ClosedByPlayer, Other };
    // Queues a delivery only when a handler is waiting; `value` is read when
    // the queued action runs.
    void QueueDelivery(std::function<bool()> value, Ending ending = Ending::Other);
    void DeliverPending(bool earned, Ending ending);
    bool IsOurPlacement(const std::string& placementId) const;

    void OnInitializationComplete() override;
    void OnInitializationFailed(PlacementError error, const std::string& message) override;
    void OnAdLoaded(const std::string& placementId) override;
    void OnAdFailedToLoad(const std::string& placementId, PlacementError error,
                          const std::string& message) override;
    void OnShowFailure(const std::string& placementId, PlacementError error,
                       const std::string& message) override;
    void OnShowComplete(const std::string& placementId, PlacementShowState state) override;

    AdSettings settings_;
    bool started_ = false;
    MainThreadPoster post_;
    TextResourceReader readText_;
    std::vector<AdConfig> listAdConfig_;
    bool alreadyLoad_ = false;
    RewardCallback savedCallback_;
    std::weak_ptr<const bool> closedEarlyOwner_;
    std::function<void()> closedEarly_;

    // Written by network events on any thread, read on the main thread.
    std::atomic<bool> callbackPending_ = false;
    // How many handlers have been answered; an event queued before the latest
    // answer delivers nothing.
    std::atomic<unsigned> answered_ = 0;
    std::atomic<bool> rewardSuceeded_ = false;
    std::atomic<bool> placementReady_ = false;
    mutable std::mutex unitAdMutex_;
    std::shared_ptr<UnitRewardedAd> currentUnitAd_;

    // Last, so the networks and their events go before the state they touch.
    Networks networks_;
};

// Shows a rewarded video of the run's service when one is ready, with the handler told
// the outcome; false, and nothing shown, when the run has no service (null) or no video.
bool ShowRewardedVideo(AdManager* ads, AdManager::RewardCallback handler);

}  // namespace services
