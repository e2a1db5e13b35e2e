#pragma once

#include "play/level_timer.h"

namespace zunder {

class TestController;

// What the level's states mean on the board and the panels: the time running out, the
// pause to the home panel and the way back, the lost panel's Replay and Home, and the
// application leaving for the background. The timer decides when; this does the rest.
class LevelStates {
  public:
    explicit LevelStates(TestController& controller) : c_(controller) {}

    // The timer's events, bound to the controller.
    static LevelTimer::Events TimerEvents(TestController& controller);

    // Every frame.
    void Step();

    void OnButtonPauseClicked();
    void OnButtonHomeReplayClicked();
    void OnButtonReplayClicked();
    void OnButtonHomeClicked();
    void OnApplicationPause(bool paused);

    // Time ran out: the level is already halted.
    void OnTimeUp();
    // A new whole second of play: bombs whose second has come leave the waiting list.
    void OnSecondReached(int elapsedSeconds);
    void ShowTime(int seconds);
    // The level is being halted with the board on screen (pause, background).
    void SaveHaltedLevel();
    // The game in progress says: deal this level anew.
    void SaveCleanForReplayGameOnProgress();
    // The level index of the saved game in progress; 0 without one.
    static int GetSaveLevelIndex();

  private:
    // Every tile goes, with the bombs on them and those still waiting.
    void ClearLevel();
    void ShowLevelPanels(bool shown);

    TestController& c_;
};

}  // namespace zunder
