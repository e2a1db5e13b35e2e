#pragma once

#include <optional>

#include "board/board.h"
#include "board/records.h"

namespace engine {
class Node;
}

namespace zunder {

struct GameSceneNodes;

// What the player sees of a selection and a match: the glow on the selected tile, the
// connecting line and a burst at both ends of the path.
class MatchEffects {
  public:
    explicit MatchEffects(const GameSceneNodes& nodes) : nodes_(nodes) {}

    // Line and bursts of a path found for the two cells; none draws nothing.
    void ShowMatchPath(const board::Cell& startCell, const board::Cell& endCell,
                       const std::optional<board::PairPath>& path);
    // The selection glow on a cell's tile; without an effect node, the player's own.
    void ShowCardSelected(const board::Cell& cell);
    void ShowCardSelected(engine::Node& effect, const board::Cell& cell);
    void DisableCardSelected();
    void DisableCardSelected(engine::Node& effect);
    void DrawPath(const board::PairPath& path);
    // The line object for a path of that many points (2, 3 or 4), or null.
    engine::Node* LineFor(size_t points) const;
    void AnimatePairMatch(const board::PairPath& path);

  private:
    const GameSceneNodes& nodes_;
};

}  // namespace zunder
