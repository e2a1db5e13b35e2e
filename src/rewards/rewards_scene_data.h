#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rewards/game_reward_model.h"

namespace rewards {

// One day of the daily calendar as authored.
struct DailySlotData {
    std::vector<GameRewardModel> gameRewardModels;
};

// One segment of the lucky wheel as authored: its prize and the wheel angles, in degrees,
// at which it stands under the pointer (start inclusive, end exclusive).
struct SpinSegmentData {
    std::vector<GameRewardModel> gameRewardModels;
    float startAngle = 0;
    float endAngle = 0;
};

// The rewards' scene data (assets/scene/daily.json and spin.json).
struct RewardsSceneData {
    std::vector<DailySlotData> days;
    std::vector<SpinSegmentData> segments;

    // The day slots from their JSON text; nothing (and the reason) when it is unreadable or
    // has no slot.
    static std::optional<std::vector<DailySlotData>> ParseDays(std::string_view text,
                                                               std::string* error = nullptr);
    static std::optional<std::vector<SpinSegmentData>> ParseSegments(std::string_view text,
                                                                     std::string* error = nullptr);
    // The shipped data; a file that cannot be used is logged and leaves its list empty.
    static RewardsSceneData Load();
};

}  // namespace rewards
