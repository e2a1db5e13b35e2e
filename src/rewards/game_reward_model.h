#pragma once

#include <cstdint>
#include <string_view>

namespace rewards {

// What a reward pays. The four boosters share their numbers with the booster kinds of a
// level's rewards; the other types are prizes that credit nothing.
enum class RewardType : std::int32_t {
    HINT = 1001,
    SHUFFLE = 1002,
    DEFUSE = 1003,
    CHANGE_TEXTURE = 1004,
    SPIN = 1005,
    COIN = 1006,
    COMBO_BOOSTER = 1007,
    EMPTY = 1008,
};

// One reward: a type and an amount, as the day slots and the wheel's segments author them.
struct GameRewardModel {
    RewardType rewardType = RewardType::EMPTY;
    std::int32_t amount = 0;
    friend bool operator==(const GameRewardModel&, const GameRewardModel&) = default;
};

// The picture of a reward type's icon ("UI/ic_hint"); empty for types without one.
std::string_view RewardIcon(RewardType type);

}  // namespace rewards
