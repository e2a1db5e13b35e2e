#pragma once

#include <memory>

#include "board/board.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"
#include "play/bomb_controller.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

namespace zunder {

class LevelDeal;
class LevelFeedback;
class MatchEffects;
class SavedGame;
struct BoomMap;
struct GameSceneNodes;
struct LevelSession;

// The bombs of the level in play: placing the waiting ones on tiles when their second
// comes, halting and resuming them, and the burst that loses the level.
class LevelBombs : public engine::Owner, public BombController::BombDelegate {
  public:
    // What a burst asks of the scene around the board.
    class Host {
      public:
        virtual ~Host() = default;
        // Keeps taps from the board and the bars from the moment of the burst.
        virtual void ShowTouchBlocker() = 0;
        // The lost panel in its bomb mode, a second after the burst.
        virtual void ShowBombLostPanel() = 0;
    };

    LevelBombs(engine::Context& context, const GameSceneNodes& nodes, LevelSession& session,
               LevelDeal& deal, MatchEffects& effects, const LevelFeedback& feedback,
               const SavedGame& saved, Host& host);

    // Places a waiting bomb by its mode; one that finds no tile is dropped.
    void SpawnBomb(board::Board& board, const BoomMap& boomMap);
    // Puts a bomb on the tile of a cell.
    void SpawnBombAtCell(board::Cell& cell, const BoomMap& boomMap);
    // A saved bomb back on the tile at its position; none there drops it.
    void RestoreBomb(board::Board& board, const BoomMap& boomMap);

    void PauseBomb();
    void ResumeBomb();
    // A tile left the board: the bombs on it are defused for good.
    void OnTileRemoved(engine::Node& tileNode);
    // Removes one bomb a frame later (the defuse booster).
    engine::Task CleanBomb(BombController& bombController);
    // The defuse booster: the bomb stops and leaves both lists at once, so a second press
    // in the same frame finds the next bomb; its object goes a frame later.
    void DefuseBomb(BombController& bombController);

    void OnTimeRunOut(BombController& bomb) override;
    // The last seconds of a bomb tick, one tick a second.
    void OnCountDown(int remain) override;

    // The controller of the bomb object at a place of the session's list, or null.
    BombController* ControllerAt(size_t index) const;

  private:
    engine::Task AsyncPlayBombFire(engine::NodeRef tileNode);
    // Takes a bomb off both lists; false when it was no longer listed.
    bool Unlist(const BombController& bomb);

    engine::Context& context_;
    const GameSceneNodes& nodes_;
    LevelSession& session_;
    LevelDeal& deal_;
    MatchEffects& effects_;
    const LevelFeedback& feedback_;
    const SavedGame& saved_;
    Host& host_;
};

}  // namespace zunder
