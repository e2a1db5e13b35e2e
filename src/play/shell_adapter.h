#pragma once

#include <memory>

#include "ui/shell_game.h"

namespace rewards {
class RewardPanels;
}

namespace zunder {

class LevelController;
class SoundManager;

// What the shell's panels ask of the game, handed to whichever part acts: the level
// controller for the level's flow, its boosters for the refill dialog, the rewards for
// the home panel's reward buttons. The shell is built before the level controller and the
// rewards, which need it; the adapter reaches them through the scene's own slots, which
// the scene fills before any panel shows.
class ShellAdapter final : public ui::ShellGame {
  public:
    ShellAdapter(const std::unique_ptr<LevelController>& level,
                 const std::unique_ptr<rewards::RewardPanels>& rewards, SoundManager& sound)
        : level_(level), rewards_(rewards), sound_(sound) {}

    void OnDefaultButtonClicked() override;
    void OnMusicSwitched(bool on) override;
    void OnButtonBackgroundSelectionClicked() override;
    void OnButtonMusicSelectionClick() override;
    void OnButtonPlayPauseClicked() override;
    void OnButtonHomeReplayClicked() override;
    void OnButtonReplayClicked() override;
    void OnButtonHomeClicked() override;
    void RewardExtras100Seconds(bool reward) override;
    void RewardRemoveBomb(bool reward) override;
    void GamePlayCloseAllPanel() override;
    void LoadNewGameAfterRating() override;
    void OnButtonImageSetsClicked() override;
    void OnAddRewardWatchVideoClicked() override;
    void OnAddRewardCloseClicked() override;
    int CurrentGameIndex() const override;
    int GetSaveLevelIndex() const override;
    void OnDailyClicked() override;
    void OnLuckySpinClicked() override;
    bool PausedLevelDealtAnew(bool timeMode) const override;
    void OnReplayTutorialClicked() override;
    int NextPlayLevelIndex() override;

  private:
    const std::unique_ptr<LevelController>& level_;
    const std::unique_ptr<rewards::RewardPanels>& rewards_;
    SoundManager& sound_;
};

}  // namespace zunder
