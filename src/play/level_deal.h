#pragma once

#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

#include "board/tile_go.h"
#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

namespace zunder {

struct BoardLayout;
struct GameLevel;
struct GameOnProgress;
struct GameSceneNodes;
struct LevelSession;
struct TexturePackDataList;

// Deals a level into the session: the picture set, the board with its keys and index, a
// scene node for every tile, and the level's clock, counters and labels. It also owns the
// tiles' nodes for as long as they are on the board, so their slides and removals follow
// the board.
class LevelDeal {
  public:
    LevelDeal(engine::Context& context, const GameSceneNodes& nodes, const BoardLayout& layout,
              LevelSession& session)
        : context_(context), nodes_(nodes), layout_(layout), session_(session) {}
    ~LevelDeal();
    LevelDeal(const LevelDeal&) = delete;
    LevelDeal& operator=(const LevelDeal&) = delete;

    // Deals the level; without keys (one per cell, in cell-index order) the pictures are
    // laid out at random. With reloadTexture a picture set is chosen anew from the packs.
    // The clock is set to the level's limit but not started.
    void LoadNewGame(const GameLevel& level, const TexturePackDataList& packs, bool reloadTexture,
                     std::optional<std::vector<int>> arrayKeyObject);
    // Rebuilds a saved level that fits it (see GameOnProgress::MisfitFor): its picture set
    // (a new one when the saved set is gone), its tiles in their saved order, its pair
    // index, time and stars. The bombs are left to the caller.
    void LoadOnProgressGame(const GameLevel& level, const TexturePackDataList& packs,
                            const GameOnProgress& gameOnProgress);
    // Removes every tile of the current deal from the screen and drops the board.
    void ClearBoard();
    // Makes another picture set the one in use: as many of its pictures as the level has
    // loaded, and every tile on the board repainted with the picture of its key.
    void ChangeTexturePack(const TexturePackDataList& packs, int packIndex);

    // Shows the board turned a quarter (or back): every tile at once at its cell's place in
    // that view; later deals keep it.
    void SetTransposed(bool transposed);
    bool transposed() const { return transposed_; }

    // The node of a tile on the board, or null.
    engine::Node* NodeOf(const board::TileGO& tile) const;

    // The picture key that shows the set's first picture: 10 in the game, 0 in the tutorial.
    int firstPictureKey = 10;
    // Whether a new picture set may be one still locked (the tutorial shows any set that
    // is switched on).
    bool chooseLockedSets = false;

    // A matched tile's node is about to go, with whatever rides on it.
    std::function<void(engine::Node& tileNode)> onTileRemoved;

  private:
    bool transposed_ = false;
    struct TileView {
        engine::NodeRef node;
        engine::TweenHandle move;
    };

    void ChooseTexturePack(const TexturePackDataList& packs);
    void LoadTexturePack(const TexturePackDataList& packs);
    void ShowTiles();
    void ShowLabels();
    void CreateTileNode(board::TileGO& tile);
    void PaintTile(engine::Node& node, const board::TileGO& tile);
    void SlideTile(board::TileGO& tile, const board::TileMove& move);
    void RemoveTile(board::TileGO& tile);

    engine::Context& context_;
    const GameSceneNodes& nodes_;
    const BoardLayout& layout_;
    LevelSession& session_;
    std::unordered_map<const board::TileGO*, TileView> views_;
};

}  // namespace zunder
