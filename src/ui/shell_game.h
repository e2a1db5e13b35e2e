#pragma once

namespace ui {

// What the game gives the shell: the buttons that drive the level, the outcomes of the
// lost panel's videos, the click sound and the level the panels talk about. The game
// scene's shell adapter provides it, handing each call to the part of the game that acts;
// a new panel that needs the game adds one method here.
class ShellGame {
  public:
    virtual ~ShellGame() = default;

    // The button-click effect; the game plays it only when sound is on.
    virtual void OnDefaultButtonClicked() = 0;
    // Music was switched on (true) or off.
    virtual void OnMusicSwitched(bool on) = 0;
    // Settings panel: the background chooser, and the music chooser in its place.
    virtual void OnButtonBackgroundSelectionClicked() = 0;
    virtual void OnButtonMusicSelectionClick() = 0;
    // Home panel: Play and Replay. Lost panel: Replay and Home.
    virtual void OnButtonPlayPauseClicked() = 0;
    virtual void OnButtonHomeReplayClicked() = 0;
    virtual void OnButtonReplayClicked() = 0;
    virtual void OnButtonHomeClicked() = 0;
    virtual void RewardExtras100Seconds(bool reward) = 0;
    virtual void RewardRemoveBomb(bool reward) = 0;
    // Hides the panels of the level in play (lost, finished) and the blocker.
    virtual void GamePlayCloseAllPanel() = 0;
    // The rating panel closed after a won level: on to the next one.
    virtual void LoadNewGameAfterRating() = 0;
    // Settings panel: the picture-set chooser in its settings mode.
    virtual void OnButtonImageSetsClicked() = 0;
    // Booster refill dialog: watch a video for two more, and close.
    virtual void OnAddRewardWatchVideoClicked() = 0;
    virtual void OnAddRewardCloseClicked() = 0;
    // The index of the current level, and that of the saved level in progress.
    virtual int CurrentGameIndex() const = 0;
    virtual int GetSaveLevelIndex() const = 0;
    // Home panel: the daily reward and the lucky spin.
    virtual void OnDailyClicked() {}
    virtual void OnLuckySpinClicked() {}
    // Whether the paused level would be dealt anew with the time mode set so: a level
    // paused in the other mode starts again from the full clock.
    virtual bool PausedLevelDealtAnew(bool timeMode) const {
        static_cast<void>(timeMode);
        return false;
    }
    // Help: the tutorial scene again; the level in play is saved first.
    virtual void OnReplayTutorialClicked() {}
    // The index of the level the home panel's Play deals next.
    virtual int NextPlayLevelIndex() { return CurrentGameIndex(); }
};

}  // namespace ui
