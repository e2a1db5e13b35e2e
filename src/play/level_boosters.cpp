/*
 * Runs the four boosters from a press on the bar to the spent stock, and the refill dialog that
 * opens when a stock is empty. A press completes a waiting lesson, checks that the level is being
 * played, then acts or opens the dialog. Hint and shuffle first go through WhenSettled, so they
 * work on the board after a pending reshuffle. Stocks live in the settings record and are saved at
 * each change. The dialog and the picture chooser halt the timer and the bombs, and their closing
 * handlers resume them.
 */
#include "play/level_boosters.h"

#include <functional>

#include "board/path_search.h"
#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/time/clock.h"
#include "play/booster_lessons.h"
#include "play/game_scene_nodes.h"
#include "play/level_bombs.h"
#include "play/level_deal.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/match_effects.h"
#include "play/tile_selection.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_manager.h"
#include "storage/boosters.h"
#include "storage/game_settings.h"
#include "storage/texture_pack_data_list.h"
#include "ui/panel_game_controller.h"

namespace zunder {

LevelBoosters::LevelBoosters(Parts parts)
    : context_(parts.context),
      session_(parts.session),
      nodes_(parts.nodes),
      effects_(parts.effects),
      bombs_(parts.bombs),
      deal_(parts.deal),
      selection_(parts.selection),
      feedback_(parts.feedback),
      lessons_(parts.lessons),
      bar_(parts.bar),
      host_(parts.host) {}

bool LevelBoosters::Playing() const {
    return session_.timer.Playing() && session_.gameBoard() != nullptr;
}

// Booster::stock is a pointer to a member of the settings, so one lookup serves every kind. The
// result is null before SetSettings or for an unknown kind.
int* LevelBoosters::StockOf(int kind) {
    const Booster* booster = FindBooster(kind);
    if (!settings_ || !booster) return nullptr;
    return &(settings_->*booster->stock);
}

void LevelBoosters::Save() {
    if (settings_) settings_->SaveGameSettings();
}

void LevelBoosters::UpdateBottomUI() {
    if (settings_) bar_.UpdateBottomUI(*settings_);
}

// The action may run some frames after the press, so it has to check the pairs, board and stock it
// needs again, as ShowHint and Shuffle do.
void LevelBoosters::WhenSettled(std::function<void()> action) {
    if (!selection_.ReshufflePending()) {
        action();
        return;
    }
    // The lambda is passed uncalled: a coroutine lambda reads its captures from the closure
    // object, which has to outlive each suspension.
    context_.scheduler().Start(session_.scope.owner(),
                               [this, action = std::move(action)]() -> engine::Task {
                                   while (selection_.ReshufflePending())
                                       co_await engine::nextFrame();
                                   if (Playing()) action();
                               });
}

void LevelBoosters::OpenAddReward(int kind) {
    session_.timer.HaltWithBombs();
    // OnAddRewardFinished reads this kind when the video ends, so it must be set before the dialog
    // can be answered.
    workingAddRewardKind = kind;
    if (const Booster* booster = FindBooster(kind))
        host_.ShowAddRewardDialog(kind, booster->refill);
}

void LevelBoosters::OnButtonClicked(int kind) {
    switch (kind) {
        case BoosterKind::HINT:
            OnButtonHintClicked();
            break;
        case BoosterKind::SHUFFLE:
            OnButtonShuffleClicked();
            break;
        case BoosterKind::DEFUSE:
            OnButtonDefuseClicked();
            break;
        case BoosterKind::CHANGE_TEXTURE:
            OnButtonChangeImageClicked();
            break;
        default:
            break;
    }
}

void LevelBoosters::OnButtonHintClicked() {
    feedback_.ButtonClicked();
    // Completed before the checks below, so a press ends the waiting lesson even when the stock is
    // empty.
    lessons_.CompleteIfWaiting(BoosterKind::HINT);
    if (!Playing() || !settings_) return;
    if (settings_->totalHint <= 0) {
        OpenAddReward(BoosterKind::HINT);
        return;
    }
    WhenSettled([this] { ShowHint(); });
}

void LevelBoosters::ShowHint() {
    board::PairMatches* pairs = session_.pairMatches();
    board::Board* board = session_.gameBoard();
    if (!pairs || !board || !settings_ || settings_->totalHint <= 0) return;
    if (pairs->empty()) {
        // Nothing to reveal: nothing is spent, and the way out is pointed at.
        host_.ShowToast(NO_PAIR_TO_HINT, 1.5);
        PulseShuffle(true);
        return;
    }
    // The pair shows already: pressing again reveals nothing new and spends nothing.
    const board::PairMatch& first = pairs->front();
    // Compares cell indexes, in the same minimum and maximum order in which hint_ was stored.
    if (hint_ && *hint_ == std::make_pair(first.minCell->CellIndex, first.maxCell->CellIndex))
        return;
    --settings_->totalHint;
    Save();
    bar_.Button(BoosterKind::HINT).UpdateTitle(ui::UIButton::StockTitle(settings_->totalHint));
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    // Clears the old effects and hint_ before the new pair is shown; called later, it would hide
    // the pair just drawn.
    HideHint();

    const board::PairMatch& pair = pairs->front();
    // Drawn from the cells' centres: a tile still sliding there is shown where it ends.
    const board::CellGeometry& geometry = session_.playField->geometry();
    const engine::Node* boardNode = nodes_.boardTransform.get();
    const engine::Vec3 boardAt = boardNode ? boardNode->WorldPosition() : engine::Vec3{};
    const auto centre = [&](const board::Cell& cell) {
        return board::BoardToWorld(boardAt,
                                   geometry.CellCentre(board->TotalColumn, board->TotalRow,
                                                       board::Vector2I(cell.Column, cell.Row)));
    };
    const board::PathSearch search(*board, geometry);
    // The line needs a route, the two markers don't: without one both tiles are still marked.
    if (const auto route = search.FindRoute(*pair.minCell, *pair.maxCell))
        effects_.DrawPath(search.CollectSegments(centre(*pair.minCell), route->Points()));
    ShowHintAt(nodes_.cardSelectedEffect1.get(), *pair.minCell, centre(*pair.minCell));
    ShowHintAt(nodes_.cardSelectedEffect2.get(), *pair.maxCell, centre(*pair.maxCell));
    hint_ = std::make_pair(pair.minCell->CellIndex, pair.maxCell->CellIndex);
    // A hint shown earlier ends with its effects, not with its own timer.
    hideHint_.Stop();
    hideHint_ = context_.scheduler().Start(session_.scope.owner(), AsyncHideHint());
}

// The position is set after ShowCardSelected, so the cell's centre passed in is the one that
// holds.
void LevelBoosters::ShowHintAt(engine::Node* effect, const board::Cell& cell, engine::Vec3 at) {
    if (!effect) return;
    effects_.ShowCardSelected(*effect, cell);
    effect->SetWorldPosition(at);
}

// Works the places out again from the stored cell indexes with the current geometry. An effect
// that is no longer active is left alone, and without a hint nothing moves.
void LevelBoosters::FollowBoardView() {
    const board::Board* board = session_.gameBoard();
    if (!hint_ || !board || !session_.playField) return;
    const board::CellGeometry& geometry = session_.playField->geometry();
    const engine::Node* boardNode = nodes_.boardTransform.get();
    const engine::Vec3 boardAt = boardNode ? boardNode->WorldPosition() : engine::Vec3{};
    const auto place = [&](engine::Node* effect, int cellIndex) {
        const board::Cell& cell = board->GetCellAt(cellIndex);
        if (effect && effect->activeSelf())
            effect->SetWorldPosition(board::BoardToWorld(
                boardAt, geometry.CellCentre(board->TotalColumn, board->TotalRow,
                                             board::Vector2I(cell.Column, cell.Row))));
    };
    place(nodes_.cardSelectedEffect1.get(), hint_->first);
    place(nodes_.cardSelectedEffect2.get(), hint_->second);
}

// Disables only the effects that are active, and forgets the pair in either case, so the next
// press may show the same pair again and spend a hint.
void LevelBoosters::HideHint() {
    for (const engine::NodeRef* ref : {&nodes_.cardSelectedEffect1, &nodes_.cardSelectedEffect2})
        if (engine::Node* effect = ref->get(); effect && effect->activeSelf())
            effects_.DisableCardSelected(*effect);
    hint_.reset();
}

// Looks once a frame for the first of three endings: a tile was picked, an effect was hidden
// elsewhere, or the time is up. At 0.02 seconds a frame, the 15 seconds take about 750 frames.
engine::Task LevelBoosters::AsyncHideHint() {
    double counter = 0;
    const std::function<bool()> shown = [this] {
        const engine::Node* a = nodes_.cardSelectedEffect1.get();
        const engine::Node* b = nodes_.cardSelectedEffect2.get();
        return a && b && a->activeSelf() && b->activeSelf();
    };
    while (true) {
        co_await engine::nextFrame();
        counter += context_.scheduler().LastDelta();
        if (session_.pickedCell) {
            HideHint();
            co_return;
        }
        // One hidden marker is enough to end the hint. Only the stored pair is cleared here, so
        // that ShownHint stops reporting it.
        if (!shown()) {
            hint_.reset();
            co_return;
        }
        if (counter >= HINT_SECONDS) {
            HideHint();
            co_return;
        }
    }
}

std::optional<std::pair<int, int>> LevelBoosters::ShownHint() const {
    return hint_;
}

void LevelBoosters::OnButtonShuffleClicked() {
    feedback_.ButtonClicked();
    lessons_.CompleteIfWaiting(BoosterKind::SHUFFLE);
    if (!Playing() || !settings_) return;
    if (settings_->totalRandom <= 0) {
        OpenAddReward(BoosterKind::SHUFFLE);
        return;
    }
    WhenSettled([this] { Shuffle(); });
}

void LevelBoosters::Shuffle() {
    const board::ObjectKeyIndexes* keys = session_.objectKeyIndexes();
    size_t tiles = 0;
    if (keys)
        for (const auto& entry : *keys) tiles += entry.tiles.size();
    // With fewer than two tiles there is nothing to exchange, so no shuffle is spent; a missing
    // key index counts as zero tiles.
    if (tiles < 2 || !settings_) return;
    --settings_->totalRandom;
    Save();
    bar_.Button(BoosterKind::SHUFFLE).UpdateTitle(ui::UIButton::StockTitle(settings_->totalRandom));
    // The tiles move: a selection or a hint would point at the wrong pictures.
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    HideHint();
    PulseShuffle(false);
    // Owned by the selection, unlike the hint tasks, which belong to the session's scope.
    context_.scheduler().Start(selection_, selection_.AsyncRerandomOnNoMatchFound());
}

void LevelBoosters::OnButtonDefuseClicked() {
    feedback_.ButtonClicked();
    lessons_.CompleteIfWaiting(BoosterKind::DEFUSE);
    if (!Playing() || !settings_) return;
    if (settings_->totalDefuse <= 0) {
        OpenAddReward(BoosterKind::DEFUSE);
        return;
    }
    Defuse();
}

// Aims at the front of spawnBomb, the bomb listed longest, and finds its controller by the shared
// map pointer. The stock goes down only once that controller is found.
void LevelBoosters::Defuse() {
    if (session_.spawnBomb.empty()) {
        host_.ShowToast(NO_BOMB_ACTIVE, 2.0);
        return;
    }
    const std::shared_ptr<BoomMap> target = session_.spawnBomb.front();
    for (size_t i = 0; i < session_.arrayBomb.size(); ++i) {
        BombController* bomb = bombs_.ControllerAt(i);
        if (!bomb || bomb->GetBoomMap() != target) continue;
        --settings_->totalDefuse;
        Save();
        bar_.Button(BoosterKind::DEFUSE)
            .UpdateTitle(ui::UIButton::StockTitle(settings_->totalDefuse));
        // DefuseBomb erases from the list this loop walks, so the loop must end right after it.
        bombs_.DefuseBomb(*bomb);
        return;
    }
}

void LevelBoosters::OnButtonChangeImageClicked() {
    feedback_.ButtonClicked();
    lessons_.CompleteIfWaiting(BoosterKind::CHANGE_TEXTURE);
    if (!Playing() || !settings_) return;
    if (settings_->totalChangeTexture <= 0) {
        OpenAddReward(BoosterKind::CHANGE_TEXTURE);
        return;
    }
    // The selection and the hint are cleared before the chooser opens. Nothing is spent yet:
    // OnTexturePackSelected does that once another set is chosen.
    session_.pickedCell = nullptr;
    effects_.DisableCardSelected();
    HideHint();
    session_.timer.HaltWithBombs();
    host_.OpenImageSet(session_.texturePackIndex);
}

void LevelBoosters::OnTexturePackSelected(int packIndex, const TexturePackDataList& packs) {
    // Closing the chooser with -1, choosing the set in use or an index past the end costs nothing.
    // With 5 packs and set 2 in use, only 0, 1, 3 and 4 spend one.
    if (packIndex >= 0 && packIndex != session_.texturePackIndex && settings_ &&
        packIndex < static_cast<int>(packs.packs.size())) {
        --settings_->totalChangeTexture;
        Save();
        bar_.Button(BoosterKind::CHANGE_TEXTURE)
            .UpdateTitle(ui::UIButton::StockTitle(settings_->totalChangeTexture));
        deal_.ChangeTexturePack(packs, packIndex);
    }
    // Reached whether or not a set was changed, as the halt from opening the chooser has to end
    // either way.
    if (session_.timer.gamePlayStatus == LevelTimer::GAME_PAUSE)
        session_.timer.Resume(context_.clock().WallSeconds());
}

// Without an available ad only a toast appears; the dialog stays and the level remains halted
// until the close button is pressed.
void LevelBoosters::OnAddRewardWatchVideoClicked() {
    feedback_.ButtonClicked();
    services::AdManager* ads = host_.Ads();
    const auto entry = ads ? ads->AdAvailable(services::ADKIND_REWARD) : std::nullopt;
    if (!entry) {
        host_.ShowToast(AD_NOT_AVAILABLE, 1.0);
        return;
    }
    ads->ShowRewardAd(*entry, [this](bool success) { OnAddRewardFinished(success); });
}

// Adds the refill to the kind remembered by OpenAddReward. It neither hides the dialog nor resumes
// the level; OnAddRewardCloseClicked does both.
void LevelBoosters::OnAddRewardFinished(bool success) {
    if (!success) return;
    int* stock = StockOf(workingAddRewardKind);
    if (!stock) return;
    // A stock that isn't null means FindBooster knows this kind, so the result can be
    // dereferenced.
    const Booster& booster = *FindBooster(workingAddRewardKind);
    GameSettings::AddStock(*stock, booster.refill);
    Save();
    UpdateBottomUI();
    host_.ShowToast(std::string(booster.refillToast), 1.0);
    // The gain also shows on the badge it adds to.
    if (const engine::Node* badge = bar_.Button(workingAddRewardKind).title.get())
        host_.ShowBoosterGain(*badge, "+" + std::to_string(booster.refill));
}

void LevelBoosters::OnAddRewardCloseClicked() {
    feedback_.ButtonClicked();
    host_.HideAddRewardDialog();
    if (session_.timer.gamePlayStatus == LevelTimer::GAME_PAUSE)
        session_.timer.Resume(context_.clock().WallSeconds());
}

// Acts only on a change, so Step can call it every frame without restarting the animation.
void LevelBoosters::PulseShuffle(bool on) {
    if (on == stuckPulse_) return;
    stuckPulse_ = on;
    if (on) {
        bar_.Button(BoosterKind::SHUFFLE).HighlightAnimation();
    } else if (!lessons_.Waiting()) {
        bar_.Button(BoosterKind::SHUFFLE).StopHighlightAnimation();
    }
}

void LevelBoosters::Step() {
    const board::PairMatches* pairs = session_.pairMatches();
    // A pending reshuffle doesn't count as stuck, since the pairs are about to change, and a
    // waiting lesson keeps the highlight to itself.
    const bool stuck = Playing() && pairs && pairs->empty() && !selection_.ReshufflePending() &&
                       !lessons_.Waiting() && bar_.Button(BoosterKind::SHUFFLE).Shown();
    if (stuck) {
        PulseShuffle(true);
    } else if (stuckPulse_ && (!pairs || !pairs->empty() || !session_.gameBoard())) {
        PulseShuffle(false);
    }
}

}  // namespace zunder
