#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace services {

// What a rewarded video of the unit network reports. Any of these may be
// called on a thread of the network's own.
struct UnitRewardedAdEvents {
    std::function<void()> closed;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> loaded;
    std::function<void()> opening;
    std::function<void()> userEarnedReward;
};

// One rewarded video of the unit network, from loading to being shown once.
class UnitRewardedAd {
  public:
    virtual ~UnitRewardedAd() = default;
    virtual void Subscribe(UnitRewardedAdEvents events) = 0;
    // Loads with an empty request: no keywords, no targeting.
    virtual void Load() = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
};

// The network that serves videos per ad unit: one object per video.
class UnitAdNetwork {
  public:
    virtual ~UnitAdNetwork() = default;
    virtual void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) = 0;
    // `initialized` may run on any thread.
    virtual void Initialize(std::function<void()> initialized) = 0;
    virtual std::shared_ptr<UnitRewardedAd> CreateRewardedAd(const std::string& adUnitId) = 0;
};

}  // namespace services
