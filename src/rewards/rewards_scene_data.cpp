#include "rewards/rewards_scene_data.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "storage/json_record.h"

namespace rewards {

namespace {

using zunder::json_record::FormatError;
using zunder::json_record::Json;
using zunder::json_record::ReadField;

struct DailyFile {
    std::vector<DailySlotData> rewards;
};

struct SpinFile {
    std::vector<SpinSegmentData> luckySpinRewards;
};

}  // namespace

// Found by argument-dependent lookup from the record layer, so they live beside the types.
void from_json(const Json& j, GameRewardModel& r) {
    zunder::json_record::RequireObject(j);
    auto type = static_cast<std::int32_t>(r.rewardType);
    ReadField(j, "rewardType", type);
    if (type < static_cast<std::int32_t>(RewardType::HINT) ||
        type > static_cast<std::int32_t>(RewardType::EMPTY))
        throw FormatError("rewardType: not a reward type");
    r.rewardType = static_cast<RewardType>(type);
    ReadField(j, "amount", r.amount);
}

void from_json(const Json& j, DailySlotData& r) {
    zunder::json_record::RequireObject(j);
    ReadField(j, "gameRewardModels", r.gameRewardModels);
}

void from_json(const Json& j, SpinSegmentData& r) {
    zunder::json_record::RequireObject(j);
    ReadField(j, "gameRewardModels", r.gameRewardModels);
    ReadField(j, "startAngle", r.startAngle);
    ReadField(j, "endAngle", r.endAngle);
}

namespace {

void from_json(const Json& j, DailyFile& r) {
    zunder::json_record::RequireObject(j);
    ReadField(j, "rewards", r.rewards);
}

void from_json(const Json& j, SpinFile& r) {
    zunder::json_record::RequireObject(j);
    ReadField(j, "luckySpinRewards", r.luckySpinRewards);
}

template <typename File, typename List>
std::optional<List> ParseList(std::string_view text, List File::*list, std::string* error) {
    auto file = zunder::json_record::Parse<File>(text, error);
    if (!file) return std::nullopt;
    if ((*file.*list).empty()) {
        if (error) *error = "no entries";
        return std::nullopt;
    }
    return std::move(*file.*list);
}

}  // namespace

std::optional<std::vector<DailySlotData>> RewardsSceneData::ParseDays(std::string_view text,
                                                                      std::string* error) {
    return ParseList(text, &DailyFile::rewards, error);
}

std::optional<std::vector<SpinSegmentData>> RewardsSceneData::ParseSegments(std::string_view text,
                                                                            std::string* error) {
    return ParseList(text, &SpinFile::luckySpinRewards, error);
}

RewardsSceneData RewardsSceneData::Load() {
    const engine::Resources scene(std::filesystem::path(ZUNDER_ASSET_DIR) / "scene");
    RewardsSceneData data;
    std::string error;
    if (auto days = ParseDays(scene.Text("daily").value_or(""), &error)) {
        data.days = std::move(*days);
    } else {
        engine::Log::Write("scene/daily.json: " + error);
    }
    if (auto segments = ParseSegments(scene.Text("spin").value_or(""), &error)) {
        data.segments = std::move(*segments);
    } else {
        engine::Log::Write("scene/spin.json: " + error);
    }
    return data;
}

}  // namespace rewards
