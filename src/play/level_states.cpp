#include "play/level_states.h"

#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/time/clock.h"
#include "play/game_level.h"
#include "play/level_bombs.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/match_effects.h"
#include "play/saved_game.h"
#include "play/time_string.h"
#include "storage/game_settings.h"
#include "ui/panel_lost_controller.h"

namespace zunder {

LevelStates::LevelStates(engine::Context& context, LevelSession& session, MatchEffects& effects,
                         LevelBombs& bombs, const SavedGame& saved, const LevelFeedback& feedback,
                         LevelHost& host, engine::NodeRef timeLabel)
    : context_(context),
      session_(session),
      effects_(effects),
      bombs_(bombs),
      saved_(saved),
      feedback_(feedback),
      host_(host),
      timeLabel_(timeLabel) {
    LevelTimer::Events events;
    events.showTime = [this](int seconds) { ShowTime(seconds); };
    events.timeUp = [this] { OnTimeUp(); };
    events.secondReached = [this](int elapsed) { OnSecondReached(elapsed); };
    events.pauseBombs = [this] { bombs_.PauseBomb(); };
    events.resumeBombs = [this] { bombs_.ResumeBomb(); };
    events.closeAllPanels = [this] { host_.GamePlayCloseAllPanel(); };
    session_.timer.SetEvents(std::move(events));
}

void LevelStates::Step() {
    const double now = context_.clock().WallSeconds();
    // A level in play waits, clock and bombs, while a halting panel still stands in front
    // of it (a chooser sliding away after its choice, say) or while the game is away in the
    // background (a level dealt meanwhile); that time is never counted.
    const bool held =
        session_.timer.Playing() && (context_.input().paused() || host_.HaltingPanelShown());
    if (held) {
        // Every frame, so a bomb placed or restored meanwhile waits too.
        bombs_.PauseBomb();
        session_.timer.currentTime = now;
        held_ = true;
        return;
    }
    if (held_) {
        held_ = false;
        // A level halted meanwhile keeps its bombs halted until it resumes.
        if (session_.timer.Playing()) bombs_.ResumeBomb();
    }
    // The setting as it is now decides whether time running out ends the level.
    const GameSettings* settings = feedback_.settings();
    session_.timer.Step(now, settings && settings->timeMode);
}

void LevelStates::ShowTime(int seconds) {
    if (engine::Node* label = timeLabel_.get()) label->label()->SetText(GetTimeString(seconds));
}

void LevelStates::OnTimeUp() {
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    // Closing the game now starts the level afresh next time.
    saved_.SaveCleanForReplayGameOnProgress();
    feedback_.PairFailed();
    host_.ShowLostPanel(ui::PanelLostController::PANEL_MODE_LOSED_TIME);
}

void LevelStates::OnSecondReached(int elapsedSeconds) {
    if (session_.boomMaps.empty()) return;
    // A due bomb leaves the waiting list whether or not a tile takes it.
    for (const BoomMap& bomb : TakeDueBombs(session_.boomMaps, elapsedSeconds))
        if (board::Board* board = session_.gameBoard()) bombs_.SpawnBomb(*board, bomb);
}

void LevelStates::OnApplicationPause(bool paused) {
    if (paused) SaveLevelInPlay();
    session_.timer.OnApplicationPause(paused, context_.clock().WallSeconds(),
                                      host_.HaltingPanelShown());
}

void LevelStates::SaveLevelInPlay() {
    const LevelTimer& timer = session_.timer;
    // Paused to the home panel or left: the level is off the board and saved already.
    if (!session_.gameBoard() || timer.gamePlayStatus == LevelTimer::GAME_NOT_START) return;
    if (timer.gamePlayStatus == LevelTimer::GAME_FINISHED) {
        saved_.SaveCleanForGameFinished();
    } else if (timer.lost) {
        saved_.SaveCleanForReplayGameOnProgress();
    } else {
        SaveHaltedLevel();
    }
}

void LevelStates::SaveHaltedLevel() {
    if (session_.starCollected > 0) {
        saved_.SaveGameOnProgress();
    } else {
        saved_.SaveCleanForReplayGameOnProgress();
    }
}

}  // namespace zunder
