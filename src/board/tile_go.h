#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"

namespace board {

class Cell;

// A slide of a tile to a world point; the game layer turns it into a tween of the tile's node.
struct TileMove {
    static constexpr float kDuration = 0.3f;  // seconds, out-quad, on real time

    engine::Vec3 from;
    engine::Vec3 target;
    float duration = kDuration;
};

// One tile on the board. Until the game layer binds a scene node, `position` is the tile's
// world position; with `onMoveStarted` bound, the node's tween drives `position` instead.
class TileGO {
  public:
    int key = 0;
    Cell* cell = nullptr;
    bool enable = false;  // only the tutorial reads it
    engine::Vec3 position;
    engine::Vec3 tweenPosition;
    std::optional<TileMove> move;

    // Called whenever a move starts; without it the tile jumps to the target at once.
    std::function<void(TileGO&, const TileMove&)> onMoveStarted;
    // Called once when the tile leaves the board, just before it is destroyed.
    std::function<void(TileGO&)> onRemoved;

    void MoveToPosition(engine::Vec3 targetPosition);

    // Where the tile comes to rest: the end of its latest move, else where it stands. Moves
    // chain from here, so a tile shifted again while still sliding ends on its cell centre.
    engine::Vec3 RestPosition() const { return move ? move->target : position; }
};

}  // namespace board
