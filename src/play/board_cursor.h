#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "board/cell_geometry.h"
#include "board/vector2i.h"
#include "engine/input/key.h"
#include "engine/input/tap.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Context;
class Texture;
}  // namespace engine

namespace zunder {

struct LevelSession;

// The keyboard's place on the board. The arrow keys move it over the cells of the level
// in play (the first press shows it in the middle of the board), and Enter or Space taps
// the cell under it through the same handler as a tap of the pointer, so a keyboard
// player selects, matches and is refused exactly as a touch player is. It shows as four
// corner brackets over the cell (unlike the hint's ring), and goes away whenever no level is being
// played.
class BoardCursor {
  public:
    using TapHandler = std::function<void(const engine::Tap&)>;

    BoardCursor(engine::Context& context, const LevelSession& session,
                engine::NodeRef boardTransform, board::CellGeometry geometry,
                std::shared_ptr<engine::Texture> frame, int sortingOrder, TapHandler tap);

    // The input router's key listener: true for the keys it used.
    bool OnKey(engine::Key key);
    // Every frame: follows the board, and hides while no level is played.
    void Update();
    // The index of the cell under the cursor; empty while it does not show.
    std::optional<int> cellIndex() const;

  private:
    bool Playing() const;
    void Hide();
    // Where the cell's centre lies, in the world.
    engine::Vec3 CellWorld(board::Vector2I cell) const;

    engine::Context& context_;
    const LevelSession& session_;
    engine::NodeRef boardTransform_;
    // The board's own geometry (turned with its view), else the one given.
    const board::CellGeometry& Geometry() const;
    board::CellGeometry geometry_;
    TapHandler tap_;
    engine::NodeRef node_;
    std::optional<board::Vector2I> at_;
};

}  // namespace zunder
