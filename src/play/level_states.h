#pragma once

#include "engine/scene/node_ref.h"

namespace engine {
class Context;
}

namespace zunder {

class LevelBombs;
class LevelFeedback;
class MatchEffects;
class SavedGame;
struct GameLevel;
struct LevelSession;

// What the level's states ask of the scene around the board.
class LevelHost {
  public:
    virtual ~LevelHost() = default;
    // Shows the blocker and the lost panel in a mode.
    virtual void ShowLostPanel(int panelMode) = 0;
    virtual void GamePlayCloseAllPanel() = 0;
    // Whether a panel is up that keeps the level halted when the application comes back.
    virtual bool HaltingPanelShown() const = 0;
};

// What the clock's states mean for the level: the time label, time running out, the
// seconds that bring bombs, the application leaving for the background and coming back,
// and the record a halted level leaves. The session's timer decides when; this does the
// rest.
class LevelStates {
  public:
    // Binds the session's timer to these states.
    LevelStates(engine::Context& context, LevelSession& session, MatchEffects& effects,
                LevelBombs& bombs, const SavedGame& saved, const LevelFeedback& feedback,
                LevelHost& host, engine::NodeRef timeLabel);
    LevelStates(const LevelStates&) = delete;
    LevelStates& operator=(const LevelStates&) = delete;

    // Every frame: the clock of a level in play, held while a halting panel is in front.
    void Step();
    void OnApplicationPause(bool paused);

    // Time ran out: the level is already halted.
    void OnTimeUp();
    // A new whole second of play: bombs whose second has come leave the waiting list for
    // the board.
    void OnSecondReached(int elapsedSeconds);
    void ShowTime(int seconds);
    // The level is being halted with the board on screen (pause, background): the whole
    // level once it has stars, else the record to deal it anew.
    void SaveHaltedLevel();
    // The game closes or leaves for the background: the level on the board is saved
    // whatever stands in front of it. A level halted by a dialog or a lesson is still in
    // play; a won one is recorded as won; a lost one is to be dealt anew.
    void SaveLevelInPlay();

  private:
    engine::Context& context_;
    LevelSession& session_;
    MatchEffects& effects_;
    LevelBombs& bombs_;
    const SavedGame& saved_;
    const LevelFeedback& feedback_;
    LevelHost& host_;
    engine::NodeRef timeLabel_;
    // The level plays but a halting panel holds it.
    bool held_ = false;
};

}  // namespace zunder
