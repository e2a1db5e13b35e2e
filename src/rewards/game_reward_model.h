#pragma once

#include <cstdint>
#include <string_view>

#include "storage/booster_kind.h"

namespace rewards {

// What a reward pays. Every booster's kind is its reward type (storage/boosters.h); the
// named ones here are for readers, a booster needs none. The other types are prizes that
// credit nothing.
enum class RewardType : std::int32_t {
    HINT = zunder::BoosterKind::HINT,
    SHUFFLE = zunder::BoosterKind::SHUFFLE,
    DEFUSE = zunder::BoosterKind::DEFUSE,
    CHANGE_TEXTURE = zunder::BoosterKind::CHANGE_TEXTURE,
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
