#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "board/tile_go.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"

namespace zunder {

class TestController;

// Deals a level: the picture set, the board with its keys and index, a scene node for
// every tile, and the level's counters and labels. It also owns the tiles' nodes for as
// long as they are on the board, so their slides and removals follow the board.
class LevelDeal {
  public:
    explicit LevelDeal(TestController& controller) : c_(controller) {}
    ~LevelDeal();
    LevelDeal(const LevelDeal&) = delete;
    LevelDeal& operator=(const LevelDeal&) = delete;

    // Deals the current level; without keys (one per cell, in cell-index order) the
    // pictures are laid out at random.
    void LoadNewGame(bool reloadTexture, std::optional<std::vector<int>> arrayKeyObject);
    // Removes every tile of the current deal from the screen and drops the board.
    void ClearBoard();

    // The node of a tile on the board, or null.
    engine::Node* NodeOf(const board::TileGO& tile) const;

  private:
    struct TileView {
        engine::NodeRef node;
        engine::TweenHandle move;
    };

    void ChooseTexturePack();
    void CreateTileNode(board::TileGO& tile);
    void SlideTile(board::TileGO& tile, const board::TileMove& move);
    void RemoveTile(board::TileGO& tile);

    TestController& c_;
    std::unordered_map<const board::TileGO*, TileView> views_;
};

}  // namespace zunder
