#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace services {

inline constexpr int ADKIND_BANNER = 1001;
inline constexpr int ADKIND_INTERSTITIAL = 1002;
inline constexpr int ADKIND_REWARD = 1003;

// Keys of "adProvider" the service has an adapter for. Every other key
// ("adcolony", "vungle", "mopub", anything unknown) is never ready.
inline constexpr std::string_view AD_PROVIDER_UNIT = "admob";
inline constexpr std::string_view AD_PROVIDER_CACHED_VIDEO = "chartboost";
inline constexpr std::string_view AD_PROVIDER_PLACEMENT = "placement";

// One entry of "ad_configs"; the order of entries is the order of preference.
struct AdConfig {
    std::string adProvider;
    int adKind = 0;
    std::string adID;
    std::string extraTag;
    friend bool operator==(const AdConfig&, const AdConfig&) = default;
};

struct AdConfigs {
    std::vector<AdConfig> listAdConfig;

    // Text that is not JSON or does not have the shape of the record gives no
    // entries at all: a half-read list would change the order of preference.
    static AdConfigs Parse(std::string_view text);
};

}  // namespace services
