/*
 * Puts bombs on tiles, halts and resumes their countdowns, and takes them away by defusal, by
 * removal of the tile or by the burst that loses the level. The session holds two parallel lists,
 * spawnBomb with each bomb's BoomMap and arrayBomb with its node, and one index must mean the same
 * bomb in both. Spawning appends to both, and Unlist and OnTileRemoved erase from both. A bomb
 * reports back through its delegate: OnCountDown gives the last ticks, OnTimeRunOut starts the
 * loss, and a coroutine then plays the burst and asks the host for the panel.
 */
#include "play/level_bombs.h"

#include <algorithm>
#include <cmath>

#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "play/bomb_placement.h"
#include "play/game_level.h"
#include "play/game_scene_nodes.h"
#include "play/level_deal.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/match_effects.h"
#include "play/saved_game.h"

namespace zunder {

namespace {

// Below this many window pixels of tile height the seconds would be too small to read;
// the bar alone tells the time.
constexpr float kReadableTilePixels = 44;

}  // namespace

LevelBombs::LevelBombs(engine::Context& context, const GameSceneNodes& nodes, LevelSession& session,
                       LevelDeal& deal, MatchEffects& effects, const LevelFeedback& feedback,
                       const SavedGame& saved, Host& host)
    : context_(context),
      nodes_(nodes),
      session_(session),
      deal_(deal),
      effects_(effects),
      feedback_(feedback),
      saved_(saved),
      host_(host) {}

void LevelBombs::SpawnBomb(board::Board& board, const BoomMap& boomMap) {
    board::ObjectKeyIndexes* keys = session_.objectKeyIndexes();
    if (!keys) return;
    if (board::Cell* cell = ChooseBombCell(board, *keys, boomMap)) SpawnBombAtCell(*cell, boomMap);
}

// Without a tile, a template or a node for the tile it returns before anything is listed, so the
// two session lists stay level.
void LevelBombs::SpawnBombAtCell(board::Cell& cell, const BoomMap& boomMap) {
    if (!cell.tile || !nodes_.bombTemplate) return;
    engine::Node* tileNode = deal_.NodeOf(*cell.tile);
    if (!tileNode) return;
    engine::Node& bomb = context_.tree().Instantiate(*nodes_.bombTemplate, *tileNode);
    bomb.SetActive(true);
    bomb.SetLocalPosition({0, 0, 0});
    auto& controller = bomb.AddBehaviour<BombController>(context_.clock());
    controller.icon = bomb.Find("icon");
    controller.progressBarBg = bomb.Find("progressBarBg");
    controller.progressRenderer = bomb.Find("progressRenderer");
    controller.progressBarTop = bomb.Find("progressBarTop");
    controller.number = bomb.Find("number");
    engine::Context* context = &context_;
    const engine::NodeRef tile(tileNode);
    // Asked whether the seconds are large enough to read. It holds a NodeRef rather than the raw
    // tile pointer, so a tile that has gone answers false.
    controller.SetNumber(&nodes_.bombDigits, [context, tile] {
        const engine::Node* t = tile.get();
        if (!t || !t->sprite()) return false;
        const engine::Vec3 p = t->WorldPosition();
        const float h = t->sprite()->WorldSize().y * t->localScale().y;
        // Projects the tile's position and a point one tile height above it; the vertical distance
        // is the height in pixels. With y at 300 and 256 the distance is 44 and the digits show,
        // at 43 they don't.
        const engine::Vec3 a = context->WorldToScreen(p);
        const engine::Vec3 b = context->WorldToScreen({p.x, p.y + h, p.z});
        return std::abs(a.y - b.y) >= kReadableTilePixels;
    });
    controller.SetBombDelegate(this);
    // The controller and the session list must share this one pointer: Unlist and the defuse
    // booster find a bomb by comparing pointers, not contents.
    auto map = std::make_shared<BoomMap>(boomMap.Duplicate());
    controller.SetBoomMap(map);
    controller.tile = cell.tile;
    session_.spawnBomb.push_back(std::move(map));
    session_.arrayBomb.emplace_back(bomb);
}

void LevelBombs::RestoreBomb(board::Board& board, const BoomMap& boomMap) {
    // The position comes from a save, so it is checked against this board's size before it is used
    // to look up a cell.
    if (!boomMap.position.Valid(board.TotalColumn, board.TotalRow)) return;
    SpawnBombAtCell(board.GetCellAt(boomMap.position), boomMap);
}

// Returns null for an index past the end, a node that has gone or a node without a controller, so
// callers can walk the list without checks of their own.
BombController* LevelBombs::ControllerAt(size_t index) const {
    if (index >= session_.arrayBomb.size()) return nullptr;
    engine::Node* node = session_.arrayBomb[index].get();
    return node ? node->GetBehaviour<BombController>() : nullptr;
}

void LevelBombs::PauseBomb() {
    for (size_t i = 0; i < session_.arrayBomb.size(); ++i)
        if (BombController* bomb = ControllerAt(i)) bomb->StopCountDown();
}

void LevelBombs::ResumeBomb() {
    for (size_t i = 0; i < session_.arrayBomb.size(); ++i)
        if (BombController* bomb = ControllerAt(i)) bomb->ResumeCountDown();
}

// Searches by pointer for the bomb's map and erases the same index from both lists. The false
// result lets OnTimeRunOut ignore a bomb that was already taken off.
bool LevelBombs::Unlist(const BombController& bomb) {
    auto& maps = session_.spawnBomb;
    const auto it = std::find(maps.begin(), maps.end(), bomb.GetBoomMap());
    if (it == maps.end()) return false;
    const auto index = it - maps.begin();
    maps.erase(it);
    if (static_cast<size_t>(index) < session_.arrayBomb.size())
        session_.arrayBomb.erase(session_.arrayBomb.begin() + index);
    return true;
}

void LevelBombs::OnTileRemoved(engine::Node& tileNode) {
    // Runs backwards because it erases on the way: removing index 1 of 3 shifts only the old index
    // 2, which has been visited already.
    for (size_t i = session_.arrayBomb.size(); i-- > 0;) {
        engine::Node* bomb = session_.arrayBomb[i].get();
        if (!bomb || bomb->parent() != &tileNode) continue;
        if (auto* controller = bomb->GetBehaviour<BombController>()) {
            // Without its delegate the bomb can no longer report a timeout to this object and lose
            // the level.
            controller->SetBombDelegate(nullptr);
            controller->StopCountDown();
        }
        if (i < session_.spawnBomb.size())
            session_.spawnBomb.erase(session_.spawnBomb.begin() + static_cast<long>(i));
        session_.arrayBomb.erase(session_.arrayBomb.begin() + static_cast<long>(i));
    }
}

engine::Task LevelBombs::CleanBomb(BombController& bombController) {
    // The reference is taken before the wait, because the controller may be destroyed within that
    // frame. After it only the NodeRef is used to find the bomb again.
    const engine::NodeRef node = bombController.node();
    co_await engine::nextFrame();
    engine::Node* bomb = node.get();
    if (!bomb) co_return;
    // After DefuseBomb the bomb is off the lists already and this does nothing; it matters when
    // CleanBomb is started on its own.
    if (auto* controller = bomb->GetBehaviour<BombController>()) Unlist(*controller);
    bomb->Destroy();
}

void LevelBombs::DefuseBomb(BombController& bombController) {
    bombController.StopCountDown();
    bombController.SetBombDelegate(nullptr);
    Unlist(bombController);
    context_.scheduler().Start(session_.scope.owner(), CleanBomb(bombController));
}

void LevelBombs::OnTimeRunOut(BombController& bomb) {
    engine::Node& node = bomb.node();
    if (!node.ActiveInHierarchy()) return;
    // The parent is read before the bomb's node is destroyed, as the burst is placed on that tile.
    engine::Node* tileNode = node.parent();
    if (!Unlist(bomb)) return;
    bomb.SetBombDelegate(nullptr);
    node.Destroy();
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    if (saved_.NamesALevel()) saved_.SaveCleanForReplayGameOnProgress();
    session_.timer.LoseToBomb();
    // The level is lost from this moment: nothing may save, pause or play it meanwhile.
    host_.ShowTouchBlocker();
    context_.scheduler().Start(session_.scope.owner(),
                               AsyncPlayBombFire(engine::NodeRef(tileNode)));
}

void LevelBombs::OnCountDown(int remain) {
    // The tick at 0 is left out: at that point the burst has its own feedback.
    if (remain > 0 && remain <= BombController::URGENT_SECONDS) feedback_.TimeTick();
}

engine::Task LevelBombs::AsyncPlayBombFire(engine::NodeRef tileNode) {
    feedback_.BombFire();
    if (engine::Node* effect = nodes_.explosionEffect.get()) {
        if (engine::Node* tile = tileNode.get()) effect->SetWorldPosition(tile->WorldPosition());
        effect->SetActive(true);
        for (const auto& child : effect->children())
            if (engine::ParticleSystem* particles = child->particles()) particles->Play();
    }
    // The wait and the panel stand outside the effect's check, so the lost panel comes even when
    // there is no explosion node.
    co_await engine::wait(1.0);
    host_.ShowBombLostPanel();
}

}  // namespace zunder
