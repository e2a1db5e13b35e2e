#pragma once

#include <functional>

#include "board/board.h"
#include "board/cell_geometry.h"
#include "board/records.h"
#include "engine/core/owner.h"
#include "engine/input/tap.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"
#include "engine/time/task.h"

namespace engine {
class Context;
}

namespace zunder {

class LevelFeedback;
class MatchEffects;
struct LevelSession;

// The player's taps on the board: the first selects a tile, a second one on an equal
// tile that the index lists as a pair resolves the match within the same tap; anything
// else selects anew or rejects. A match that leaves no connectable pair reshuffles the
// board a frame later.
class TileSelection : public engine::Owner {
  public:
    static constexpr const char* NO_MORE_MOVES = engine::TextId("No more moves — shuffling");

    TileSelection(engine::Context& context, LevelSession& session, MatchEffects& effects,
                  const LevelFeedback& feedback, engine::NodeRef boardTransform,
                  board::CellGeometry geometry)
        : context_(context),
          session_(session),
          effects_(effects),
          feedback_(feedback),
          boardTransform_(boardTransform),
          geometry_(geometry) {}

    // A match drew its path; stars rise from it.
    std::function<void(const board::PairPath& path)> onPathDrawn;
    // The last pair is gone: the level is won.
    std::function<void()> onBoardCleared;
    // No connectable pair is left and the board reshuffles by itself.
    std::function<void()> onNoMoreMoves;
    // Two equal pictures that do not connect: the selected tile refused the pair.
    std::function<void(const board::TileGO& selected)> onPairRefused;

    // Taps count only while the level is playing.
    void OnBoardTapped(const engine::Tap& tap);
    // The cell under a point of the board node's own space, or an invalid position.
    board::Vector2I CastLocalPosition(engine::Vec3 localPosition) const;
    // No connectable pair is left: drop the selection and reshuffle.
    void OnFailed();
    engine::Task AsyncRerandomOnNoMatchFound();
    // A reshuffle waits for its frame: the index is empty until it has run.
    bool ReshufflePending() const { return reshuffles_ > 0; }

  private:
    void Select(board::Cell& cell);
    void Reject();
    void ResolveMatch(board::Cell& startCell, board::Cell& endCell);

    engine::Context& context_;
    LevelSession& session_;
    MatchEffects& effects_;
    const LevelFeedback& feedback_;
    engine::NodeRef boardTransform_;
    board::CellGeometry geometry_;
    int reshuffles_ = 0;
};

}  // namespace zunder
