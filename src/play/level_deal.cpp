#include "play/level_deal.h"

#include <algorithm>

#include "board/deal_keys.h"
#include "board/random_source.h"
#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "play/test_controller.h"
#include "storage/pack_info.h"

namespace zunder {

LevelDeal::~LevelDeal() {
    for (auto& [tile, view] : views_) view.move.Kill();
}

engine::Node* LevelDeal::NodeOf(const board::TileGO& tile) const {
    const auto it = views_.find(&tile);
    return it == views_.end() ? nullptr : it->second.node.get();
}

void LevelDeal::ClearBoard() {
    for (auto& [tile, view] : views_) {
        view.move.Kill();
        if (engine::Node* node = view.node.get()) node->Destroy();
    }
    views_.clear();
    c_.pickedCell = nullptr;
    c_.playField.reset();
}

void LevelDeal::ChooseTexturePack() {
    const std::vector<TexturePack>& packs = c_.texturePackDataList.packs;
    std::vector<int> candidates;
    for (int i = 0; i < static_cast<int>(packs.size()); ++i) {
        const TexturePack& pack = packs[static_cast<size_t>(i)];
        if (pack.Enable && pack.Unlocked) candidates.push_back(i);
    }
    // Without a set that is both switched on and unlocked, the first set serves.
    c_.texturePackIndex = candidates.empty() ? 0
                                             : candidates[static_cast<size_t>(board::Util::Next(
                                                   static_cast<int>(candidates.size())))];
    c_.loadTextures.clear();
    if (packs.empty()) return;
    const TexturePack& pack = packs[static_cast<size_t>(c_.texturePackIndex)];
    const auto text = c_.context.resources().Text(pack.Textures);
    const auto info = text ? PackInfo::Parse(*text, pack.Textures) : std::nullopt;
    if (!info) return;
    const int kinds = c_.CurrentLevel().Kinds();
    for (int k = 0; k < kinds && k < static_cast<int>(info->paths.size()); ++k) {
        const auto path = c_.context.resources().PicturePath(info->paths[static_cast<size_t>(k)]);
        c_.loadTextures.push_back(path ? c_.context.LoadTexture(path->string()) : nullptr);
    }
}

void LevelDeal::LoadNewGame(bool reloadTexture, std::optional<std::vector<int>> arrayKeyObject) {
    // Callers take the earlier deal away first; tiles left over would outlive their board.
    if (!views_.empty()) ClearBoard();
    const GameLevel& level = c_.CurrentLevel();
    c_.context.scheduler().Start(c_, c_.AsyncConfigCamera(level.totalColumn, level.totalRow));

    c_.boomMaps.clear();
    c_.spawBomb.clear();
    c_.arrayBomb.clear();
    for (const BoomMap& bomb : level.boomMaps) c_.boomMaps.push_back(bomb.Duplicate());
    if (reloadTexture) ChooseTexturePack();

    engine::Node* boardNode = c_.nodes.boardTransform.get();
    const engine::Vec3 boardPosition = boardNode ? boardNode->WorldPosition() : engine::Vec3{};
    const board::CellGeometry geometry{c_.data.layout.tileSize, c_.data.layout.spacing};
    c_.playField = std::make_unique<board::PlayField>(geometry, boardPosition);
    if (arrayKeyObject && static_cast<int>(arrayKeyObject->size()) != level.Cells()) {
        engine::Log::Write("a laid-out deal needs one key per cell; dealing at random");
        arrayKeyObject.reset();
    }
    if (!arrayKeyObject)
        arrayKeyObject = board::DealKeys(level.totalColumn, level.totalRow, level.itemRepeat);
    c_.playField->Deal(level.totalColumn, level.totalRow, *arrayKeyObject);
    for (board::ObjectKeyIndex& entry : c_.playField->objectKeyIndexes)
        for (const auto& tile : entry.tiles) CreateTileNode(*tile);

    // The whole limit on the clock and the time label, nothing counted yet.
    const double now = c_.context.clock().WallSeconds();
    c_.timer.StartLevel(level.limitTime, now);
    if (engine::Node* timePanel = c_.nodes.timePanel.get()) timePanel->SetActive(c_.timeMode);
    c_.starCollected = c_.starCounter = 0;
    if (engine::Node* label = c_.nodes.lbLevel.get())
        label->label()->SetText("Level " + std::to_string(level.number));
    if (engine::Node* label = c_.nodes.lbStar.get()) label->label()->SetText("0");
    if (engine::Node* star = c_.worldStarIcon.get()) star->SetActive(true);

    // The booster lessons of the first four levels decide when those start; until they
    // exist, every level starts at once.
    c_.timer.Play(now);
}

void LevelDeal::CreateTileNode(board::TileGO& tile) {
    engine::Node* boardNode = c_.nodes.boardTransform.get();
    if (!boardNode || !c_.nodes.tileTemplate) return;
    engine::Node& node = c_.context.tree().Instantiate(*c_.nodes.tileTemplate, *boardNode);
    node.SetActive(true);
    node.SetWorldPosition(tile.position);
    const size_t picture = static_cast<size_t>(tile.key - 10);
    if (engine::Node* face = node.Find("picture"); face && face->sprite()) {
        // A set with fewer pictures than the level needs repeats its pictures.
        if (!c_.loadTextures.empty())
            face->sprite()->SetTexture(c_.loadTextures[picture % c_.loadTextures.size()]);
    }
    views_[&tile] = TileView{node, {}};
    tile.onMoveStarted = [this](board::TileGO& t, const board::TileMove& move) {
        SlideTile(t, move);
    };
    tile.onRemoved = [this](board::TileGO& t) { RemoveTile(t); };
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
    view.move = c_.context.tweens().Vector(*node, move.from, move.target, move.duration,
                                           engine::Ease::OutQuad, [moving, node](engine::Vec3 p) {
                                               moving->tweenPosition = p;
                                               moving->position = p;
                                               node->SetWorldPosition(p);
                                           });
}

void LevelDeal::RemoveTile(board::TileGO& tile) {
    const auto it = views_.find(&tile);
    if (it == views_.end()) return;
    engine::Node* node = it->second.node.get();
    // Bombs ride on their tile: matching the tile defuses them for good.
    for (size_t i = c_.arrayBomb.size(); i-- > 0;) {
        engine::Node* bomb = c_.arrayBomb[i].get();
        if (!bomb || !node || bomb->parent() != node) continue;
        if (i < c_.spawBomb.size()) c_.spawBomb.erase(c_.spawBomb.begin() + static_cast<long>(i));
        c_.arrayBomb.erase(c_.arrayBomb.begin() + static_cast<long>(i));
    }
    it->second.move.Kill();
    if (node) node->Destroy();
    views_.erase(it);
}

}  // namespace zunder
