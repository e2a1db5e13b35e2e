/*
 * Turns a level, fresh or saved, into a board in the session and a scene node for each tile that
 * can be shown. Both ways in clear the old board, set the level, settle the pictures, build the
 * play field, create the nodes and then set clock, counters and labels. From then on the board
 * drives the view: its tiles' move and removal callbacks look up the node in views_, which is
 * keyed by tile address. That map must therefore never outlive the tiles, and a running slide must
 * be killed before its tile or node goes.
 */
#include "play/level_deal.h"

#include <algorithm>

#include "board/deal_keys.h"
#include "board/random_source.h"
#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/scene/node.h"
#include "engine/time/clock.h"
#include "play/board_layout.h"
#include "play/game_on_progress.h"
#include "play/game_scene_nodes.h"
#include "play/level_session.h"
#include "storage/pack_info.h"
#include "storage/texture_pack_data_list.h"

namespace zunder {

// Slide callbacks hold raw tile and node pointers, so none may run on after this object. The nodes
// themselves are not destroyed here.
LevelDeal::~LevelDeal() {
    for (auto& [tile, view] : views_) view.move.Kill();
}

engine::Node* LevelDeal::NodeOf(const board::TileGO& tile) const {
    const auto it = views_.find(&tile);
    return it == views_.end() ? nullptr : it->second.node.get();
}

// Views go before the play field because their keys are the addresses of its tiles. The picked
// cell is cleared as well, so the selection does not refer to a dropped board. Nodes are destroyed
// directly, without onTileRemoved, so whatever rides on them must be dealt with by the caller.
void LevelDeal::ClearBoard() {
    for (auto& [tile, view] : views_) {
        view.move.Kill();
        if (engine::Node* node = view.node.get()) node->Destroy();
    }
    views_.clear();
    session_.pickedCell = nullptr;
    session_.playField.reset();
}

// Draws from a list of usable indices rather than from all packs. If only sets 1 and 3 qualify,
// the list is {1, 3}, and a draw of 1 selects set 3.
void LevelDeal::ChooseTexturePack(const TexturePackDataList& packList) {
    const std::vector<TexturePack>& packs = packList.packs;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(packs.size()); ++i) {
        const TexturePack& pack = packs[static_cast<size_t>(i)];
        if (pack.Enable && (pack.Unlocked || chooseLockedSets)) candidates.push_back(i);
    }
    // Without a set that is both switched on and unlocked, the first set serves.
    session_.texturePackIndex = candidates.empty()
                                    ? 0
                                    : candidates[static_cast<size_t>(
                                          board::Util::Next(static_cast<int>(candidates.size())))];
    LoadTexturePack(packList);
}

// Loads no more pictures than the level has kinds: 12 kinds with a set of 8 paths give 8 textures.
// With no packs, or a set whose text is missing or does not parse, the list stays empty and
// PaintTile leaves the faces as they are. The session's pack index must already be in range when
// there are packs.
void LevelDeal::LoadTexturePack(const TexturePackDataList& packList) {
    const std::vector<TexturePack>& packs = packList.packs;
    session_.loadTextures.clear();
    if (packs.empty()) return;
    const TexturePack& pack = packs[static_cast<size_t>(session_.texturePackIndex)];
    const auto text = context_.resources().Text(pack.Textures);
    const auto info = text ? PackInfo::Parse(*text, pack.Textures) : std::nullopt;
    if (!info) return;
    const int kinds = session_.level.Kinds();
    for (int k = 0; k < kinds && k < static_cast<int>(info->paths.size()); ++k) {
        const auto path = context_.resources().PicturePath(info->paths[static_cast<size_t>(k)]);
        // A picture that is not found still takes a slot, so the ones after it keep their place in
        // the set.
        session_.loadTextures.push_back(path ? context_.LoadTexture(path->string()) : nullptr);
    }
}

void LevelDeal::LoadNewGame(const GameLevel& level, const TexturePackDataList& packs,
                            bool reloadTexture, std::optional<std::vector<int>> arrayKeyObject) {
    // Callers take the earlier deal away first; tiles left over would outlive their board.
    if (!views_.empty()) ClearBoard();
    // The level must be in the session before a set is chosen, since LoadTexturePack reads the
    // number of kinds from it. Without reloadTexture the textures already loaded stay in use.
    session_.level = level;
    session_.ClearBombs();
    for (const BoomMap& bomb : level.boomMaps) session_.boomMaps.push_back(bomb.Duplicate());
    if (reloadTexture) ChooseTexturePack(packs);

    engine::Node* boardNode = nodes_.boardTransform.get();
    const engine::Vec3 boardPosition = boardNode ? boardNode->WorldPosition() : engine::Vec3{};
    const board::CellGeometry geometry{layout_.tileSize, layout_.spacing, transposed_};
    session_.playField = std::make_unique<board::PlayField>(geometry, boardPosition);
    if (arrayKeyObject && static_cast<int>(arrayKeyObject->size()) != level.Cells()) {
        engine::Log::Write("a laid-out deal needs one key per cell; dealing at random");
        arrayKeyObject.reset();
    }
    if (!arrayKeyObject)
        arrayKeyObject = board::DealKeys(level.totalColumn, level.totalRow, level.itemRepeat);
    session_.playField->Deal(level.totalColumn, level.totalRow, *arrayKeyObject);
    ShowTiles();

    // The whole limit on the clock and the time label, nothing counted yet.
    session_.timer.StartLevel(level.limitTime, context_.clock().WallSeconds());
    session_.starCollected = session_.starCounter = 0;
    ShowLabels();
}

void LevelDeal::LoadOnProgressGame(const GameLevel& level, const TexturePackDataList& packs,
                                   const GameOnProgress& gameOnProgress) {
    if (!views_.empty()) ClearBoard();
    session_.level = level;
    session_.ClearBombs();
    const int textureIndex = gameOnProgress.textureIndex;
    // The saved index may no longer fit the catalogue: index 5 with only 4 packs leads to a fresh
    // choice.
    if (textureIndex >= 0 && textureIndex < static_cast<int>(packs.packs.size())) {
        session_.texturePackIndex = textureIndex;
        LoadTexturePack(packs);
    } else {
        ChooseTexturePack(packs);
    }

    engine::Node* boardNode = nodes_.boardTransform.get();
    const engine::Vec3 boardPosition = boardNode ? boardNode->WorldPosition() : engine::Vec3{};
    const board::CellGeometry geometry{layout_.tileSize, layout_.spacing, transposed_};
    session_.playField = std::make_unique<board::PlayField>(geometry, boardPosition);
    std::vector<board::PlayField::SavedTile> tiles;
    tiles.reserve(gameOnProgress.tileMaps.size());
    // Saved row and column become a row-by-row cell index: on a board 8 columns wide, row 2,
    // column 3 is 2 * 8 + 3 = 19.
    for (const TileMap& tile : gameOnProgress.tileMaps)
        tiles.push_back(
            {tile.position.row * level.totalColumn + tile.position.column, tile.objectKey});
    session_.playField->Restore(level.totalColumn, level.totalRow, tiles, gameOnProgress.matchMaps);
    ShowTiles();

    session_.timer.RestoreLevel(level.limitTime, gameOnProgress.timeRemain,
                                context_.clock().WallSeconds());
    // Both counters resume from the one saved total.
    session_.starCollected = session_.starCounter = gameOnProgress.totalStar;
    ShowLabels();
}

void LevelDeal::ShowTiles() {
    for (board::ObjectKeyIndex& entry : session_.playField->objectKeyIndexes)
        for (const auto& tile : entry.tiles) CreateTileNode(*tile);
}

void LevelDeal::ShowLabels() {
    if (engine::Node* timePanel = nodes_.timePanel.get()) timePanel->SetActive(session_.timeMode);
    if (engine::Node* label = nodes_.lbLevel.get())
        label->label()->SetText(std::to_string(session_.level.number));
    if (engine::Node* label = nodes_.lbStar.get())
        label->label()->SetText(std::to_string(session_.starCounter));
}

// Without a board node or a template the tile stays on the board unseen, with no entry in views_
// and no callbacks attached. Otherwise the entry is stored before the callbacks are set, as both
// of them look the tile up there.
void LevelDeal::CreateTileNode(board::TileGO& tile) {
    engine::Node* boardNode = nodes_.boardTransform.get();
    if (!boardNode || !nodes_.tileTemplate) return;
    engine::Node& node = context_.tree().Instantiate(*nodes_.tileTemplate, *boardNode);
    node.SetActive(true);
    node.SetWorldPosition(tile.position);
    PaintTile(node, tile);
    views_[&tile] = TileView{node, {}};
    tile.onMoveStarted = [this](board::TileGO& t, const board::TileMove& move) {
        SlideTile(t, move);
    };
    tile.onRemoved = [this](board::TileGO& t) { RemoveTile(t); };
}

void LevelDeal::PaintTile(engine::Node& node, const board::TileGO& tile) {
    // With the first key at 10, key 23 is picture 13; in a set of 8 loaded textures that wraps to
    // 13 % 8 = 5.
    const size_t picture = static_cast<size_t>(tile.key - firstPictureKey);
    engine::Node* face = node.Find("picture");
    // A set with fewer pictures than the level needs repeats its pictures.
    if (face && face->sprite() && !session_.loadTextures.empty())
        face->sprite()->SetTexture(session_.loadTextures[picture % session_.loadTextures.size()]);
}

// An index outside the catalogue changes nothing. The nodes are kept and only their faces change,
// so slides under way carry on.
void LevelDeal::ChangeTexturePack(const TexturePackDataList& packs, int packIndex) {
    if (packIndex < 0 || packIndex >= static_cast<int>(packs.packs.size())) return;
    session_.texturePackIndex = packIndex;
    LoadTexturePack(packs);
    for (auto& [tile, view] : views_)
        if (engine::Node* node = view.node.get()) PaintTile(*node, *tile);
}

void LevelDeal::SetTransposed(bool transposed) {
    // Kept even when there is no board, because the next deal builds its geometry from it.
    transposed_ = transposed;
    if (!session_.playField) return;
    // The play field turns first, since the nodes are then placed from the tiles' positions. Each
    // slide is killed before its node is placed, or its next step would pull the tile back to the
    // old view.
    session_.playField->SetTransposed(transposed);
    for (auto& [tile, view] : views_) {
        view.move.Kill();
        if (engine::Node* node = view.node.get()) node->SetWorldPosition(tile->position);
    }
}

void LevelDeal::SlideTile(board::TileGO& tile, const board::TileMove& move) {
    const auto it = views_.find(&tile);
    if (it == views_.end()) return;
    TileView& view = it->second;
    engine::Node* node = view.node.get();
    if (!node) return;
    // The later slide decides where the tile ends; it starts where the tile is now.
    view.move.Kill();
    board::TileGO* moving = &tile;
    view.move = context_.tweens().Vector(*node, move.from, move.target, move.duration,
                                         engine::Ease::OutQuad, [moving, node](engine::Vec3 p) {
                                             // Board tile and node move together at each step, so
                                             // code reading the tile's position during a slide
                                             // sees where it is drawn.
                                             moving->tweenPosition = p;
                                             moving->position = p;
                                             node->SetWorldPosition(p);
                                         });
}

// The order matters: the callback gets the node while it still exists, the slide stops before the
// node it moves is destroyed, and the entry is erased last because the iterator is used until
// then.
void LevelDeal::RemoveTile(board::TileGO& tile) {
    const auto it = views_.find(&tile);
    if (it == views_.end()) return;
    engine::Node* node = it->second.node.get();
    // Bombs ride on their tile: matching the tile defuses them for good.
    if (node && onTileRemoved) onTileRemoved(*node);
    it->second.move.Kill();
    if (node) node->Destroy();
    views_.erase(it);
}

}  // namespace zunder
