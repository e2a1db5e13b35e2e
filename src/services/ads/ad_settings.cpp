#include "services/ads/ad_settings.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace services {

namespace {

template <typename T>
void ReadField(const nlohmann::ordered_json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end()) it->get_to(field);
}

}  // namespace

AdSettings AdSettings::Parse(std::string_view text) {
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    AdSettings settings;
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Write("ad settings are not a JSON object; using defaults");
        return settings;
    }
    try {
        AdSettings read;
        ReadField(json, "rewardedAdUnitId", read.rewardedAdUnitId);
        ReadField(json, "placementGameId", read.placementGameId);
        ReadField(json, "placementTestMode", read.placementTestMode);
        ReadField(json, "rewardedPlacementId", read.rewardedPlacementId);
        if (auto house = json.find("house"); house != json.end() && house->is_object()) {
            ReadField(*house, "countdownSeconds", read.house.countdownSeconds);
        }
        // A countdown that is not a positive number would end the video at once
        // or never; keep the default instead.
        if (!(read.house.countdownSeconds > 0) || read.house.countdownSeconds > 600) {
            read.house.countdownSeconds = settings.house.countdownSeconds;
        }
        settings = std::move(read);
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Write(std::string("ad settings unreadable; using defaults: ") + error.what());
    }
    return settings;
}

}  // namespace services
