/*
 * Passes each request of the shell on to the level controller, its boosters, the rewards or the
 * sound manager, and keeps no state of its own. level_ and rewards_ refer to the owners'
 * unique_ptrs and are followed anew on each call, so the adapter can be built while they are still
 * empty. They must be filled before a call that uses them, as none of the calls tests for null.
 */
#include "play/shell_adapter.h"

#include "customise/sound_manager.h"
#include "play/level_controller.h"
#include "rewards/reward_panels.h"

namespace zunder {

void ShellAdapter::OnDefaultButtonClicked() {
    level_->feedback().ButtonClicked();
}

// Acts on the sound manager directly, so this works even before a level controller exists.
void ShellAdapter::OnMusicSwitched(bool on) {
    if (on) {
        sound_.PlayBackgroundMusic();
    } else {
        sound_.StopBackgroundMusic();
    }
}

void ShellAdapter::OnButtonBackgroundSelectionClicked() {
    level_->OnButtonBackgroundSelectionClicked();
}

void ShellAdapter::OnButtonMusicSelectionClick() {
    level_->OnButtonMusicSelectionClick();
}

void ShellAdapter::OnButtonPlayPauseClicked() {
    level_->OnButtonPlayPauseClicked();
}

void ShellAdapter::OnButtonHomeReplayClicked() {
    level_->OnButtonHomeReplayClicked();
}

void ShellAdapter::OnButtonReplayClicked() {
    level_->OnButtonReplayClicked();
}

void ShellAdapter::OnButtonHomeClicked() {
    level_->OnButtonHomeClicked();
}

void ShellAdapter::RewardExtras100Seconds(bool reward) {
    level_->RewardExtras100Seconds(reward);
}

void ShellAdapter::RewardRemoveBomb(bool reward) {
    level_->RewardRemoveBomb(reward);
}

void ShellAdapter::GamePlayCloseAllPanel() {
    level_->GamePlayCloseAllPanel();
}

void ShellAdapter::LoadNewGameAfterRating() {
    level_->LoadNewGameAfterRating();
}

void ShellAdapter::OnButtonImageSetsClicked() {
    level_->OnButtonImageSetsClicked();
}

void ShellAdapter::OnAddRewardWatchVideoClicked() {
    level_->boosters().OnAddRewardWatchVideoClicked();
}

void ShellAdapter::OnAddRewardCloseClicked() {
    level_->boosters().OnAddRewardCloseClicked();
}

// The index held by the running session, which can differ from the stored one that
// GetSaveLevelIndex returns.
int ShellAdapter::CurrentGameIndex() const {
    return level_->session().currentGameIndex;
}

// Reads the record on disk at each call and needs no level controller.
int ShellAdapter::GetSaveLevelIndex() const {
    return SavedGame::GetSaveLevelIndex();
}

void ShellAdapter::OnDailyClicked() {
    rewards_->OnDailyClicked();
}

void ShellAdapter::OnLuckySpinClicked() {
    rewards_->OnLuckySpinClicked();
}

bool ShellAdapter::PausedLevelDealtAnew(bool timeMode) const {
    return level_->PausedLevelDealtAnew(timeMode);
}

void ShellAdapter::OnReplayTutorialClicked() {
    level_->OnReplayTutorialClicked();
}

int ShellAdapter::NextPlayLevelIndex() {
    return level_->NextPlayLevelIndex();
}

}  // namespace zunder
