#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace zunder {

// The clock of the level in play and the states the level moves through. The level's
// session holds one; its Step runs every frame with the wall clock, and the pause,
// resume and continue handlers end here; what must happen on the board or the panels
// comes back through the events.
class LevelTimer {
  public:
    static constexpr int GAME_NOT_START = 1000;
    static constexpr int GAME_PAUSE = 1001;
    static constexpr int GAME_PLAYING = 1002;
    static constexpr int GAME_FINISHED = 1003;

    // Seconds an earned continue adds to the level.
    static constexpr int EXTRA_SECONDS = 100;

    struct Events {
        // The time label should show these seconds (left; below zero with time mode off).
        std::function<void(int seconds)> showTime;
        // Time ran out with time mode on; the level is halted already. The controller
        // drops the selection, writes the clean record, plays the fail sound and shows
        // the blocker with the time-up panel.
        std::function<void()> timeUp;
        // A new whole second of play was reached: bombs due by now may be placed.
        std::function<void(int elapsedSeconds)> secondReached;
        // Bombs stop counting, or count again.
        std::function<void()> pauseBombs;
        std::function<void()> resumeBombs;
        // An earned continue: hide the lost panel, the finish panel and the blocker.
        std::function<void()> closeAllPanels;
    };

    explicit LevelTimer(Events events = {}) : events_(std::move(events)) {}
    // Whoever handles the level's states binds its events once.
    void SetEvents(Events events) { events_ = std::move(events); }

    // A level was dealt or restored: the clock starts from nothing. The state is left to
    // the caller, since the first levels may wait for a booster lesson first.
    void StartLevel(int limitTime, double now);
    // A saved level: the whole limit, of which `timeRemain` seconds are left.
    void RestoreLevel(int limitTime, int timeRemain, double now);
    // Starts a dealt level's play (GAME_PLAYING); halted time is never counted.
    void Play(double now);
    // Halts the clock alone (the pause button, whose level leaves the board).
    void Halt() { gamePlayStatus = GAME_PAUSE; }
    // Halts the clock and every bomb with it (a dialog, a chooser, a lesson, the
    // background). Every halt of a level on the board comes here, and every way out of
    // one goes through Resume, so the two always move together.
    void HaltWithBombs();
    // Out of a halt: the clock counts again from now, and every bomb with it.
    void Resume(double now);
    // A bomb went off: the level is lost and halted with its other bombs.
    void LoseToBomb();
    void Finish() { gamePlayStatus = GAME_FINISHED; }
    // Back at the home panel with no level in play.
    void Leave() {
        gamePlayStatus = GAME_NOT_START;
        lost = false;
    }

    // The frame's step on the wall clock. `timeModeOn` is the setting as it is now:
    // it alone decides whether running out of time ends the level.
    void Step(double now, bool timeModeOn);

    // The application goes to the background (true) or comes back (false). Coming back
    // resumes nothing while `haltingPanelShown` (home or lost panel, booster lesson). The
    // level's record is written by whoever handles the states, whatever stands in front.
    void OnApplicationPause(bool paused, double now, bool haltingPanelShown);

    // Outcomes of the lost panel's videos.
    void RewardExtras100Seconds(bool reward, double now);
    void RewardRemoveBomb(bool reward, double now);

    bool Playing() const { return gamePlayStatus == GAME_PLAYING; }

    int gamePlayStatus = GAME_NOT_START;
    int totalTime = 0;
    int remainTime = 0;
    double progressTime = 0;
    double currentTime = 0;
    // The level was lost (time up or a burst) and not continued since.
    bool lost = false;

  private:
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    Events events_;
};

// Takes the waiting bombs whose second has come (`timeSpawn` <= elapsed) out of the
// list, in list order, and returns them; the others keep waiting in their order.
template <typename BoomMap>
std::vector<BoomMap> TakeDueBombs(std::vector<BoomMap>& boomMaps, int elapsed) {
    std::vector<BoomMap> due;
    std::vector<BoomMap> waiting;
    for (auto& bomb : boomMaps) {
        if (bomb.timeSpawn <= elapsed)
            due.push_back(std::move(bomb));
        else
            waiting.push_back(std::move(bomb));
    }
    boomMaps = std::move(waiting);
    return due;
}

}  // namespace zunder
