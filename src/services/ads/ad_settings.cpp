/*
 * Reads the ad settings from JSON text over an object that starts out with the defaults. A failed
 * read is logged and yields the defaults as a whole; after a good one, the two house times are
 * still checked for range before the result goes out.
 */
#include "services/ads/ad_settings.h"

#include "engine/core/log.h"
#include "storage/json_record_mapping.h"

namespace services {

using zunder::json_record::Json;
using zunder::json_record::Reader;

ZUNDER_JSON_RECORD_READ(HouseAdTiming, countdownSeconds, pairSeconds)
ZUNDER_JSON_RECORD_READ(HouseAdLook, backdropColor, textColor, tilePictures, tileSize, fontSize,
                        closeButtonSize)

void ReadFields(Reader& in, const Json& j, AdSettings& s) {
    in.Field(j, "rewardedAdUnitId", s.rewardedAdUnitId);
    in.Field(j, "placementGameId", s.placementGameId);
    in.Field(j, "placementTestMode", s.placementTestMode);
    in.Field(j, "rewardedPlacementId", s.rewardedPlacementId);
    in.Field(j, "house", s.house);
    in.Field(j, "houseOverlay", s.houseLook);
}

namespace {

// A time that is not a positive number of sane size would end the video at
// once or never; keep the default instead.
void KeepSaneSeconds(float& seconds, float fallback) {
    // The negated comparison also catches NaN, for which `seconds <= 0` would be false. A value of
    // 600 is kept, 601 is replaced.
    if (!(seconds > 0) || seconds > 600) seconds = fallback;
}

}  // namespace

AdSettings AdSettings::Parse(std::string_view text) {
    AdSettings settings;
    std::string error;
    auto read =
        zunder::json_record::ReadText<AdSettings>(text, zunder::json_record::Mode::Strict, &error);
    if (!read) {
        engine::Log::Write("ad settings unreadable; using defaults: " + error);
        return settings;
    }
    // `settings` was never read into, so it still holds the defaults to fall back on.
    KeepSaneSeconds(read->house.countdownSeconds, settings.house.countdownSeconds);
    KeepSaneSeconds(read->house.pairSeconds, settings.house.pairSeconds);
    return std::move(*read);
}

}  // namespace services
