#pragma once

#include <functional>
#include <string>

namespace services {

// The one location the game caches and shows its rewarded videos at.
inline constexpr const char* CACHED_VIDEO_DEFAULT_LOCATION = "Default";

// What the cached-video network reports, each naming the location; any of
// these may be called on a thread of the network's own.
struct CachedVideoEvents {
    std::function<void(const std::string& location)> rewardedVideoCompleted;
    std::function<void(const std::string& location)> rewardedVideoDismissed;
    std::function<void(const std::string& location)> rewardedVideoCached;
    std::function<void(const std::string& location, const std::string& error)>
        rewardedVideoFailedToLoad;
};

// The network that keeps videos cached per location and re-caches by itself.
class CachedVideoNetwork {
  public:
    virtual ~CachedVideoNetwork() = default;
    virtual void SetAutoCacheAds(bool enabled) = 0;
    virtual void CacheRewardedVideo(const std::string& location) = 0;
    virtual bool HasRewardedVideo(const std::string& location) const = 0;
    virtual void ShowRewardedVideo(const std::string& location) = 0;
    virtual void Subscribe(CachedVideoEvents events) = 0;
};

}  // namespace services
