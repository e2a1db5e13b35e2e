#include "play/level_states.h"

#include <nlohmann/json.hpp>

#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "play/test_controller.h"
#include "storage/constant.h"
#include "storage/record_file.h"
#include "ui/shell_panels.h"

namespace zunder {

LevelTimer::Events LevelStates::TimerEvents(TestController& controller) {
    TestController* c = &controller;
    LevelTimer::Events events;
    events.showTime = [c](int seconds) { c->states_.ShowTime(seconds); };
    events.timeUp = [c] { c->states_.OnTimeUp(); };
    events.secondReached = [c](int elapsed) { c->states_.OnSecondReached(elapsed); };
    events.saveForBackground = [c] { c->states_.SaveHaltedLevel(); };
    events.closeAllPanels = [c] { c->GamePlayCloseAllPanel(); };
    return events;
}

void LevelStates::Step() {
    // The setting as it is now decides whether time running out ends the level.
    const bool timeModeOn = c_.gameSettings && c_.gameSettings->timeMode;
    c_.timer.Step(c_.context.clock().WallSeconds(), timeModeOn);
}

void LevelStates::ShowTime(int seconds) {
    if (engine::Node* label = c_.nodes.lbTime.get())
        label->label()->SetText(TestController::GetTimeString(seconds));
}

void LevelStates::OnTimeUp() {
    c_.pickedCell = nullptr;
    c_.DisableCardSelected();
    // Closing the game now starts the level afresh next time.
    SaveCleanForReplayGameOnProgress();
    if (c_.gameSettings && c_.gameSettings->soundEnable) SoundManager::PlaySoundPairFailed();
    if (c_.shellPanels)
        c_.shellPanels->ShowLosedPanel(ui::PanelLosedController::PANEL_MODE_LOSED_TIME);
}

void LevelStates::OnSecondReached(int elapsedSeconds) {
    if (c_.boomMaps.empty()) return;
    // Bombs are not drawn on tiles yet: those whose second has come leave the waiting
    // list just as they will when they are placed.
    TakeDueBombs(c_.boomMaps, elapsedSeconds);
}

void LevelStates::ClearLevel() {
    c_.deal_.ClearBoard();
    c_.boomMaps.clear();
    c_.spawBomb.clear();
    c_.arrayBomb.clear();
}

void LevelStates::ShowLevelPanels(bool shown) {
    if (engine::Node* game = c_.nodes.panelGame.get()) game->SetActive(shown);
    if (engine::Node* star = c_.worldStarIcon.get()) star->SetActive(shown);
    if (!shown) return;
    if (c_.shellPanels) c_.shellPanels->home().Hide();
    if (engine::Node* board = c_.nodes.boardTransform.get()) board->SetActive(true);
}

void LevelStates::OnButtonPauseClicked() {
    c_.OnDefaultButtonClicked();
    c_.DisableCardSelected();
    c_.pickedCell = nullptr;
    SaveHaltedLevel();
    // The paused level is not kept in memory: Play starts it again from the saved game.
    ClearLevel();
    ShowLevelPanels(false);
    if (c_.shellPanels) {
        c_.shellPanels->home().LoadPauseHomeScreen();
        c_.shellPanels->home().Show();
    }
    c_.timer.Halt();
    if (c_.data.CompleteLevelAtPause) {
        ++c_.currentGameIndex;
        engine::Node* field = c_.nodes.tfTestLevel.get();
        if (engine::Node* text = field ? field->Find("Text") : nullptr)
            text->label()->SetText(std::to_string(c_.currentGameIndex + 1));
    }
}

void LevelStates::OnButtonHomeReplayClicked() {
    c_.OnDefaultButtonClicked();
    c_.DisableCardSelected();
    if (!c_.HasCurrentLevel()) return;
    ShowLevelPanels(true);
    ClearLevel();
    c_.LoadNewGame(false);
}

void LevelStates::OnButtonReplayClicked() {
    c_.OnDefaultButtonClicked();
    c_.GamePlayCloseAllPanel();
    c_.DisableCardSelected();
    ShowLevelPanels(true);
    ClearLevel();
    // The deal starts the clock and the counters afresh: the whole limit, no stars.
    if (c_.HasCurrentLevel()) c_.LoadNewGame(false);
}

void LevelStates::OnButtonHomeClicked() {
    c_.OnDefaultButtonClicked();
    c_.GamePlayCloseAllPanel();
    c_.DisableCardSelected();
    c_.pickedCell = nullptr;
    ClearLevel();
    ShowLevelPanels(false);
    if (c_.shellPanels) {
        c_.shellPanels->home().LoadFreshHomeScreen();
        c_.shellPanels->home().Show();
    }
    // Nothing is saved: the record written when the level was lost stands.
    c_.timer.Leave();
}

void LevelStates::OnApplicationPause(bool paused) {
    const bool halting = c_.shellPanels && c_.shellPanels->HaltingPanelShown();
    c_.timer.OnApplicationPause(paused, c_.context.clock().WallSeconds(), halting);
}

void LevelStates::SaveHaltedLevel() {
    // The board itself is not saved yet, so a halted level is kept as one to deal anew,
    // with or without stars.
    SaveCleanForReplayGameOnProgress();
}

void LevelStates::SaveCleanForReplayGameOnProgress() {
    nlohmann::ordered_json record;
    record["gameLoad"] = false;
    record["gameFinished"] = false;
    record["gameLevelIndex"] = c_.currentGameIndex;
    record["textureIndex"] = c_.texturePackIndex;
    record["totalStar"] = 0;
    record["timeRemain"] = c_.HasCurrentLevel() ? c_.CurrentLevel().limitTime : 0;
    record["tileMaps"] = nlohmann::ordered_json::array();
    record["boomMaps"] = nlohmann::ordered_json::array();
    record["matchMaps"] = nlohmann::ordered_json::array();
    if (!RecordFile::WriteText(Constant::GAME_ON_PROGRESS_FILE, record.dump()))
        engine::Log::Write("the game in progress could not be saved");
}

int LevelStates::GetSaveLevelIndex() {
    const RecordFile::Text read = RecordFile::ReadText(Constant::GAME_ON_PROGRESS_FILE);
    if (read.status != RecordFile::Status::Ok) return 0;
    const auto record = nlohmann::json::parse(read.text, nullptr, false);
    if (!record.is_object()) return 0;
    const auto index = record.find("gameLevelIndex");
    return index != record.end() && index->is_number_integer() ? index->get<int>() : 0;
}

}  // namespace zunder
