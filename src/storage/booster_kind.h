#pragma once

namespace zunder {

// A booster's kind: its number among a level's rewards, the reward types and the bar.
// Everything else about a booster is its row in storage/boosters.h.
namespace BoosterKind {
inline constexpr int HINT = 1001;
inline constexpr int SHUFFLE = 1002;
inline constexpr int DEFUSE = 1003;
inline constexpr int CHANGE_TEXTURE = 1004;
}  // namespace BoosterKind

}  // namespace zunder
