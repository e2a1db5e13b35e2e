#pragma once

#include <memory>
#include <string>
#include <vector>

#include "services/ads/cached_video_network.h"
#include "services/ads/unit_ad_network.h"

namespace services {

// Stand-ins for the unit and cached-video networks in builds that ship without
// their SDKs: they accept every call and never have a video, so entries for
// them in "ad_configs" are simply never ready.
class OfflineUnitAdNetwork : public UnitAdNetwork {
  public:
    void SetRequestConfiguration(const std::vector<std::string>&) override {}
    void Initialize(std::function<void()>) override;
    std::shared_ptr<UnitRewardedAd> CreateRewardedAd(const std::string& adUnitId) override;
};

class OfflineCachedVideoNetwork : public CachedVideoNetwork {
  public:
    void SetAutoCacheAds(bool) override {}
    void CacheRewardedVideo(const std::string&) override {}
    bool HasRewardedVideo(const std::string&) const override { return false; }
    void ShowRewardedVideo(const std::string&) override {}
    void Subscribe(CachedVideoEvents) override;
};

}  // namespace services
