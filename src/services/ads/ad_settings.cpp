#include "services/ads/ad_settings.h"

#include <array>

#include "engine/core/log.h"
#include "services/ads/json_fields.h"

namespace services {

namespace {

// Colours are written as [r, g, b, a] with components 0..1.
void ReadColor(const nlohmann::ordered_json& object, const char* key, engine::Color& color) {
    auto it = object.find(key);
    if (it == object.end()) return;
    const auto c = it->get<std::array<float, 4>>();
    color = {c[0], c[1], c[2], c[3]};
}

// A time that is not a positive number of sane size would end the video at
// once or never; keep the default instead.
void KeepSaneSeconds(float& seconds, float fallback) {
    if (!(seconds > 0) || seconds > 600) seconds = fallback;
}

}  // namespace

AdSettings AdSettings::Parse(std::string_view text) {
    AdSettings settings;
    const auto json = ParseJsonObject(text, "ad settings are not a JSON object; using defaults");
    if (!json) return settings;
    try {
        AdSettings read;
        ReadField(*json, "rewardedAdUnitId", read.rewardedAdUnitId);
        ReadField(*json, "placementGameId", read.placementGameId);
        ReadField(*json, "placementTestMode", read.placementTestMode);
        ReadField(*json, "rewardedPlacementId", read.rewardedPlacementId);
        if (auto house = json->find("house"); house != json->end() && house->is_object()) {
            ReadField(*house, "countdownSeconds", read.house.countdownSeconds);
            ReadField(*house, "pairSeconds", read.house.pairSeconds);
        }
        KeepSaneSeconds(read.house.countdownSeconds, settings.house.countdownSeconds);
        KeepSaneSeconds(read.house.pairSeconds, settings.house.pairSeconds);
        if (auto look = json->find("houseOverlay"); look != json->end() && look->is_object()) {
            ReadColor(*look, "backdropColor", read.houseLook.backdropColor);
            ReadColor(*look, "textColor", read.houseLook.textColor);
            ReadField(*look, "tilePictures", read.houseLook.tilePictures);
            ReadField(*look, "tileSize", read.houseLook.tileSize);
            ReadField(*look, "fontSize", read.houseLook.fontSize);
            ReadField(*look, "closeButtonSize", read.houseLook.closeButtonSize);
        }
        settings = std::move(read);
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Write(std::string("ad settings unreadable; using defaults: ") + error.what());
    }
    return settings;
}

}  // namespace services
