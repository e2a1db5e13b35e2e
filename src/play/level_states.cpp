#include "play/level_states.h"

#include <nlohmann/json.hpp>

#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/time/clock.h"
#include "play/game_level.h"
#include "play/level_bombs.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/match_effects.h"
#include "play/time_string.h"
#include "storage/constant.h"
#include "storage/game_settings.h"
#include "storage/record_file.h"
#include "ui/panel_losed_controller.h"

namespace zunder {

LevelStates::LevelStates(engine::Context& context, LevelSession& session, MatchEffects& effects,
                         LevelBombs& bombs, const LevelFeedback& feedback, LevelHost& host,
                         engine::NodeRef timeLabel)
    : context_(context),
      session_(session),
      effects_(effects),
      bombs_(bombs),
      feedback_(feedback),
      host_(host),
      timeLabel_(timeLabel) {
    LevelTimer::Events events;
    events.showTime = [this](int seconds) { ShowTime(seconds); };
    events.timeUp = [this] { OnTimeUp(); };
    events.secondReached = [this](int elapsed) { OnSecondReached(elapsed); };
    events.saveForBackground = [this] { SaveHaltedLevel(); };
    events.pauseBombs = [this] { bombs_.PauseBomb(); };
    events.resumeBombs = [this] { bombs_.ResumeBomb(); };
    events.closeAllPanels = [this] { host_.GamePlayCloseAllPanel(); };
    session_.timer.SetEvents(std::move(events));
}

void LevelStates::Step() {
    // The setting as it is now decides whether time running out ends the level.
    const GameSettings* settings = feedback_.settings();
    session_.timer.Step(context_.clock().WallSeconds(), settings && settings->timeMode);
}

void LevelStates::ShowTime(int seconds) {
    if (engine::Node* label = timeLabel_.get()) label->label()->SetText(GetTimeString(seconds));
}

void LevelStates::OnTimeUp() {
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    // Closing the game now starts the level afresh next time.
    SaveCleanForReplayGameOnProgress();
    feedback_.PairFailed();
    host_.ShowLosedPanel(ui::PanelLosedController::PANEL_MODE_LOSED_TIME);
}

void LevelStates::OnSecondReached(int elapsedSeconds) {
    if (session_.boomMaps.empty()) return;
    // A due bomb leaves the waiting list whether or not a tile takes it.
    for (const BoomMap& bomb : TakeDueBombs(session_.boomMaps, elapsedSeconds))
        if (board::Board* board = session_.gameBoard()) bombs_.SpawBomb(*board, bomb);
}

void LevelStates::OnApplicationPause(bool paused) {
    session_.timer.OnApplicationPause(paused, context_.clock().WallSeconds(),
                                      host_.HaltingPanelShown());
}

void LevelStates::SaveHaltedLevel() {
    // The board itself is not saved yet, so a halted level is kept as one to deal anew,
    // with or without stars.
    SaveCleanForReplayGameOnProgress();
}

void LevelStates::SaveCleanForReplayGameOnProgress() {
    const GameLevel* level = host_.CurrentLevelOrNull();
    nlohmann::ordered_json record;
    record["gameLoad"] = false;
    record["gameFinished"] = false;
    record["gameLevelIndex"] = host_.CurrentGameIndex();
    record["textureIndex"] = session_.texturePackIndex;
    record["totalStar"] = 0;
    record["timeRemain"] = level ? level->limitTime : 0;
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
