#include "play/level_controller.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "customise/background_scale.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/storage/save_failures.h"
#include "engine/system/device.h"
#include "engine/text/translation.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "play/game_context.h"
#include "play/level_end_panels.h"
#include "play/tile_shake.h"
#include "rewards/reward_panels.h"
#include "services/ads/ad_manager.h"
#include "storage/game_settings.h"
#include "ui/panel_stack.h"
#include "ui/shell_panels.h"

namespace zunder {

namespace {

constexpr const char* kInvalidLevelNumber = engine::TextId("Invalid level number");
constexpr const char* kLevelCannotBePlayed = engine::TextId("THIS LEVEL CANNOT BE PLAYED!!!");

// The whole number in the text, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

// Long enough to read a folder's path.
constexpr double kSaveFailureToastSeconds = 4.0;

void LogNoLevel(int index) {
    engine::Log::Write("no level " + std::to_string(index) + " to deal");
}

}  // namespace

LevelController::LevelController(engine::Context& sceneContext, GameContext& game,
                                 GameSceneData sceneData, GameSceneNodes& sceneNodes, Panels panels)
    : gameSettings(&game.settings()),
      context(sceneContext),
      sound(game.sound()),
      ads(game.ads()),
      data(std::move(sceneData)),
      nodes(sceneNodes),
      shell_(panels.shell),
      levelEnd_(panels.levelEnd),
      panels_(panels.stack),
      feedback_(sceneContext.device(), game.sound()),
      effects_(sceneNodes),
      cameraFit_(sceneContext, sceneNodes, data.layout),
      deal_(sceneContext, sceneNodes, data.layout, session),
      saved_(session, &sceneContext.keyValueStore()),
      bombs_(sceneContext, sceneNodes, session, deal_, effects_, feedback_, saved_, *this),
      selection_(sceneContext, session, effects_, feedback_, sceneNodes.boardTransform,
                 board::CellGeometry{data.layout.tileSize, data.layout.spacing}),
      states_(sceneContext, session, effects_, bombs_, saved_, feedback_, *this, sceneNodes.lbTime),
      stars_(
          sceneContext, game.sound(), sceneNodes, session,
          [this] {
              return LevelStars::Target{cameraFit_.starUIWorldPoint, cameraFit_.starUISizeInWorld};
          }),
      completion_(sceneContext, session, feedback_, *this),
      warning_(sceneContext.tweens(), session, feedback_, sceneNodes.lbTime, data.timeWarning),
      lessons_(sceneContext, session, *sceneNodes.panelGameController, sceneNodes.btnPause),
      boosters_({sceneContext, session, sceneNodes, effects_, bombs_, deal_, selection_, feedback_,
                 lessons_, *sceneNodes.panelGameController, *this}),
      ruleBanner_(sceneContext, sceneNodes.ruleBanner, sceneNodes.ruleIcon,
                  [&sceneContext](std::string_view name) -> std::shared_ptr<engine::Texture> {
                      const auto path = sceneContext.resources().PicturePath(name);
                      return path ? sceneContext.LoadTexture(path->string()) : nullptr;
                  }),
      completeMoment_(sceneContext, sceneNodes.levelComplete) {
    selection_.onBoardCleared = [this] { OnGameFinished(); };
    selection_.onPathDrawn = [this](const board::PairPath& path) { stars_.DrawStarPath(path); };
    deal_.onTileRemoved = [this](engine::Node& tileNode) { bombs_.OnTileRemoved(tileNode); };
    selection_.onNoMoreMoves = [this] { ShowToast(TileSelection::NO_MORE_MOVES, 1.5); };
    selection_.onPairRefused = [this](const board::TileGO& tile) {
        if (engine::Node* node = deal_.NodeOf(tile)) ShakeTile(context.tweens(), *node);
    };
    BuildChoosers();
}

LevelController::~LevelController() {
    engine::SaveFailures::ClearListener(this);
    deal_.ClearBoard();
}

void LevelController::Start() {
    SavedGame::RebuildStore(context.keyValueStore());
    feedback_.SetSettings(gameSettings);
    boosters_.SetSettings(gameSettings);
    boosters_.UpdateBottomUI();
    session.timeMode = gameSettings->timeMode;

    engine::Resources& resources = context.resources();
    backgroundDataList = BackgroundDataList::Load(resources, context.keyValueStore());
    backgroundDataList.SortByIdNumber();
    SetBackgroundImage();

    std::string error;
    if (auto levels =
            GameLevelDataList::Parse(resources.Text("game_levels").value_or(""), &error)) {
        session.catalogue = std::move(*levels);
    } else {
        engine::Log::Write("game_levels: " + error);
    }
    texturePackDataList = TexturePackDataList::Load(resources, context.keyValueStore());

    cameraFit_.FirstFit();
    context.scheduler().Start(*this, AsyncConfigUIOnLoad());
    context.device().KeepScreenAwake(true);
    if (engine::Node* field = nodes.tfTestLevel.get()) field->SetActive(data.TestLevel);
    ShowHomePanel(false);
    // The player hears once, over the panels, that saving fails.
    engine::SaveFailures::SetListener(
        this, [this](const std::string& message) { ShowToast(message, kSaveFailureToastSeconds); });
}

engine::Task LevelController::AsyncConfigUIOnLoad() {
    co_await cameraFit_.AsyncConfigUIOnLoad();
    co_await engine::nextFrame();
    if (gameSettings && gameSettings->musicEnable) sound.PlayBackgroundMusic();
}

void LevelController::ShowHomePanel(bool pauseForm) {
    if (pauseForm) {
        shell_.home().LoadPauseHomeScreen();
    } else {
        shell_.home().LoadFreshHomeScreen();
    }
    shell_.home().Show();
}

void LevelController::ShowLevelPanels(bool shown) {
    if (engine::Node* game = nodes.panelGame.get()) game->SetActive(shown);
    if (engine::Node* star = cameraFit_.worldStarIcon.get()) star->SetActive(shown);
    if (!shown) return;
    shell_.home().Hide();
    if (engine::Node* board = nodes.boardTransform.get()) board->SetActive(true);
}

void LevelController::SetBackgroundImage() {
    engine::Node* background = nodes.background.get();
    if (!background || backgroundDataList.dataList.empty()) return;
    const auto& list = backgroundDataList.dataList;
    const auto selected =
        std::find_if(list.begin(), list.end(), [](const BackgroundData& b) { return b.Selected; });
    const BackgroundData& chosen = selected != list.end() ? *selected : list.front();
    const auto path = context.resources().PicturePath(chosen.Image);
    if (!path) return;
    auto texture = context.LoadTexture(path->string());
    if (!texture) return;
    engine::Sprite& sprite = background->sprite() ? *background->sprite() : background->AddSprite();
    sprite.SetTexture(texture);
    engine::Node& camera = context.tree().backgroundCamera();
    const float viewHeight = camera.camera()->orthographicSize * 2;
    const engine::Vec2 reference = context.screen().referenceSize();
    const float viewWidth = viewHeight * reference.x / reference.y;
    const engine::Vec2 size = sprite.WorldSize();
    if (size.x <= 0 || size.y <= 0) return;
    const float scale = BackgroundScale(viewWidth, viewHeight, size.x, size.y);
    background->SetLocalPosition({0, 0, 0});
    background->SetLocalScale({scale, scale, 1});
    background->SetActive(true);
}

void LevelController::ChooseBoardView(int totalColumn, int totalRow) {
    const bool turned = cameraFit_.TransposeGivesLargerTiles(totalColumn, totalRow);
    cameraFit_.transposed = turned;
    deal_.SetTransposed(turned);
    ruleBanner_.FollowBoardView(turned);
}

void LevelController::FollowArrangement(bool landscape) {
    cameraFit_.landscape = landscape;
    SetBackgroundImage();
    if (!cameraFit_.LaidOut()) return;
    cameraFit_.Remeasure();
    const board::Board* board = session.gameBoard();
    if (!board) {
        // The next deal chooses its view; a portrait window never turns it.
        if (!landscape) ChooseBoardView(0, 0);
        return;
    }
    ChooseBoardView(board->TotalColumn, board->TotalRow);
    if (session.pickedCell) effects_.ShowCardSelected(*session.pickedCell);
    boosters_.FollowBoardView();
    cameraFit_.FitNow(board->TotalColumn, board->TotalRow);
}

void LevelController::Update() {
    shell_.Update();
    states_.Step();
    warning_.Update();
    boosters_.Step();
}

void LevelController::LoadNewGame(bool reloadTexture) {
    LoadNewGame(reloadTexture, {});
}

void LevelController::LoadNewGame(bool reloadTexture, std::vector<int> arrayKeyObject) {
    const GameLevel& level = session.CurrentLevel();
    // Refused alone, back on the home panel: every other level stays playable.
    if (auto why = level.CannotBeDealt()) {
        engine::Log::Write(*why);
        ShowToast(kLevelCannotBePlayed, 2.0);
        ShowLevelPanels(false);
        ShowHomePanel(false);
        return;
    }
    ChooseBoardView(level.totalColumn, level.totalRow);
    context.scheduler().Start(*this,
                              cameraFit_.AsyncConfigCamera(level.totalColumn, level.totalRow));
    std::optional<std::vector<int>> keys;
    if (!arrayKeyObject.empty()) keys = std::move(arrayKeyObject);
    // Nothing the level before started may act on this one.
    session.scope.End();
    stars_.OnNewDeal();
    deal_.LoadNewGame(level, texturePackDataList, reloadTexture, std::move(keys));
    if (engine::Node* star = cameraFit_.worldStarIcon.get()) star->SetActive(true);
    ShowBoosterTut();
}

void LevelController::ShowToast(std::string message, double delay) {
    shell_.ShowToast(std::move(message), delay);
}

bool LevelController::PausedLevelDealtAnew(bool timeMode) const {
    const engine::Node* replay = shell_.home().btnReplay.get();
    const bool paused = replay && replay->activeSelf() && !session.gameBoard();
    return paused && session.timeMode != timeMode;
}

void LevelController::OnReplayTutorialClicked() {
    // A level under way is saved as on a close, so the game scene after the tutorial finds
    // it on the home panel's Play.
    states_.SaveLevelInPlay();
    context.LoadScene(TUTORIAL_SCENE);
}

void LevelController::OnButtonPlayPauseClicked() {
    feedback_.ButtonClicked();
    context.scheduler().Start(*this, AsyncPlayWhenLaidOut());
}

engine::Task LevelController::AsyncPlayWhenLaidOut() {
    // A Play in the scene's first frames waits for the board's place on screen.
    while (!cameraFit_.LaidOut()) co_await engine::nextFrame();
    if (data.TestLevel) {
        LoadLevelForTest();
        co_return;
    }
    if (!session.HasCurrentLevel()) {
        LogNoLevel(session.currentGameIndex);
        co_return;
    }
    ShowLevelPanels(true);
    ClearLevel();
    LoadGameOnProgress();
}

void LevelController::DealAnew() {
    if (gameSettings) session.timeMode = gameSettings->timeMode;
    if (!session.HasCurrentLevel()) session.currentGameIndex = 0;
    if (!session.HasCurrentLevel()) {
        LogNoLevel(session.currentGameIndex);
        return;
    }
    LoadNewGame(true);
}

void LevelController::LoadGameOnProgress() {
    const SavedGame::Stored stored = SavedGame::Load(&context.keyValueStore());
    const int levels = session.LevelCount();
    const SavedGame::PlayChoice choice = SavedGame::Choose(stored, levels);
    session.currentGameIndex = choice.levelIndex;
    if (choice.action == SavedGame::PlayChoice::Action::GrandFinish) {
        ShowGrandFinished();
        return;
    }
    if (choice.action == SavedGame::PlayChoice::Action::DealAnew) {
        DealAnew();
        return;
    }
    GameOnProgress record = stored.record;
    const bool timeModeNow = gameSettings && gameSettings->timeMode;
    // A level that cannot be dealt is not restored either: the deal refuses it.
    if (session.timeMode != timeModeNow || !session.HasCurrentLevel() ||
        session.CurrentLevel().CannotBeDealt()) {
        DealAnew();
        return;
    }
    record.BoundTo(session.CurrentLevel());
    if (const auto misfit = record.MisfitFor(session.CurrentLevel())) {
        // The previous copy may still fit; each look uses one up, so this ends.
        if (SavedGame::Discard("the saved level does not fit level " +
                               std::to_string(session.currentGameIndex) + ": " + *misfit)) {
            LoadGameOnProgress();
            return;
        }
        DealAnew();
        return;
    }
    LoadOnProgressGame(record);
}

int LevelController::NextPlayLevelIndex() {
    const SavedGame::Stored stored = SavedGame::Load(&context.keyValueStore());
    const int levels = session.LevelCount();
    const SavedGame::PlayChoice choice = SavedGame::Choose(stored, levels);
    // A level outside the catalogue deals the first one, as Play does.
    const int index = choice.levelIndex >= 0 && choice.levelIndex < levels ? choice.levelIndex : 0;
    if (stored.status != SavedGame::Stored::Status::Ok &&
        (stored.levelIndex || stored.levelReached) && levels > 0) {
        // The damaged record is gone: the level shown is kept as the one Play deals.
        saved_.SaveCleanForReplayGameOnProgress(
            index, &session.catalogue.gameLevels[static_cast<size_t>(index)]);
    }
    return index;
}

void LevelController::LoadOnProgressGame(const GameOnProgress& gameOnProgress) {
    session.currentGameIndex = gameOnProgress.gameLevelIndex;
    const GameLevel& level = session.CurrentLevel();
    ChooseBoardView(level.totalColumn, level.totalRow);
    context.scheduler().Start(*this,
                              cameraFit_.AsyncConfigCamera(level.totalColumn, level.totalRow));
    session.scope.End();
    stars_.OnNewDeal();
    deal_.LoadOnProgressGame(level, texturePackDataList, gameOnProgress);
    board::Board& board = session.playField->gameBoard();
    // Bombs whose second had passed go back on their tiles and count on from their saved
    // seconds; the others wait again.
    for (const BoomMap& bomb : gameOnProgress.boomMaps) {
        if (session.timer.progressTime > bomb.timeSpawn) {
            bombs_.RestoreBomb(board, bomb);
        } else {
            session.boomMaps.push_back(bomb);
        }
    }
    if (engine::Node* star = cameraFit_.worldStarIcon.get()) star->SetActive(true);
    ShowBoosterTut();
}

void LevelController::LoadLevelForTest() {
    const engine::Node* field = nodes.tfTestLevel.get();
    const engine::Node* text = field ? field->Find("Text") : nullptr;
    const std::optional<int> number =
        text && text->label() ? WholeNumber(text->label()->text()) : std::nullopt;
    const int levels = session.LevelCount();
    if (!number || *number < 1 || *number > levels) {
        ShowToast(kInvalidLevelNumber, 1.0);
        return;
    }
    session.currentGameIndex = *number - 1;
    ShowLevelPanels(true);
    deal_.ClearBoard();
    LoadNewGame(true);
}

void LevelController::ClearLevel() {
    session.scope.End();
    lessons_.Stop();
    ruleBanner_.Hide();
    completeMoment_.Hide();
    boosters_.HideHint();
    deal_.ClearBoard();
    session.ClearBombs();
    stars_.OnNewDeal();
}

void LevelController::OnButtonPauseClicked() {
    feedback_.ButtonClicked();
    effects_.DisableCardSelected();
    session.pickedCell = nullptr;
    // A won level has left its record already; an empty board is not saved over it.
    if (session.timer.gamePlayStatus != GAME_FINISHED) states_.SaveHaltedLevel();
    // The paused level is not kept in memory: Play starts it again from the saved game.
    ClearLevel();
    ShowLevelPanels(false);
    ShowHomePanel(true);
    session.timer.Halt();
    if (data.CompleteLevelAtPause) {
        ++session.currentGameIndex;
        engine::Node* field = nodes.tfTestLevel.get();
        if (engine::Node* text = field ? field->Find("Text") : nullptr)
            text->label()->SetText(std::to_string(session.currentGameIndex + 1));
    }
}

void LevelController::OnButtonHomeReplayClicked() {
    feedback_.ButtonClicked();
    effects_.DisableCardSelected();
    if (!session.HasCurrentLevel()) {
        LogNoLevel(session.currentGameIndex);
        return;
    }
    ShowLevelPanels(true);
    ClearLevel();
    LoadNewGame(false);
}

void LevelController::OnButtonReplayClicked() {
    feedback_.ButtonClicked();
    GamePlayCloseAllPanel();
    effects_.DisableCardSelected();
    ShowLevelPanels(true);
    ClearLevel();
    // The deal starts the clock and the counters afresh: the whole limit, no stars.
    if (session.HasCurrentLevel()) LoadNewGame(false);
}

void LevelController::OnButtonHomeClicked() {
    feedback_.ButtonClicked();
    GamePlayCloseAllPanel();
    effects_.DisableCardSelected();
    session.pickedCell = nullptr;
    ClearLevel();
    ShowLevelPanels(false);
    ShowHomePanel(false);
    // Nothing is saved: the record written when the level was lost stands.
    session.timer.Leave();
}

void LevelController::RewardExtras100Seconds(bool reward) {
    session.timer.RewardExtras100Seconds(reward, context.clock().WallSeconds());
    // The gain shows where it counts: it comes up from under the top bar towards the clock.
    if (reward && nodes.lbTime)
        shell_.ShowGain(*nodes.lbTime, {0, -150}, engine::TextId("+{0} s"),
                        {std::to_string(LevelTimer::EXTRA_SECONDS)});
}

void LevelController::RewardRemoveBomb(bool reward) {
    session.timer.RewardRemoveBomb(reward, context.clock().WallSeconds());
}

void LevelController::GamePlayCloseAllPanel() {
    shell_.GamePlayCloseAllPanel();
    levelEnd_.grandFinished().Hide();
}

void LevelController::LoadNewGameAfterRating() {
    GamePlayCloseAllPanel();
    // The index never moves past the last level, so no record can name a level that is
    // not there; after the last one the grand finish shows instead of an empty board.
    if (!session.HasNextLevel()) {
        ShowGrandFinished();
        return;
    }
    ++session.currentGameIndex;
    session.loadTextures.clear();
    ClearLevel();
    // The deal starts the clock at the level's limit and both star counts at 0.
    LoadNewGame(true);
}

void LevelController::OnButtonNextClicked() {
    feedback_.ButtonClicked();
    if (RatingDue()) {
        ShowRatingPanel();
    } else {
        LoadNewGameAfterRating();
    }
}

void LevelController::ShowRatingPanel() {
    shell_.ShowRatingPanel();
}

bool LevelController::RatingDue() const {
    return shell_.rating().WillShowRatingDialog(session.currentGameIndex);
}

void LevelController::ShowGrandFinished() {
    ShowTouchBlocker();
    PanelGrandFinishedController& panel = levelEnd_.grandFinished();
    panel.Show();
    panel.ShowFinishedDialog();
}

void LevelController::OnButtonGrandNextClicked() {
    feedback_.ButtonClicked();
    GamePlayCloseAllPanel();
    session.currentGameIndex = 0;
    if (!session.HasCurrentLevel()) {
        LogNoLevel(session.currentGameIndex);
        return;
    }
    ShowLevelPanels(true);
    ClearLevel();
    DealAnew();
}

rewards::PanelOpenChestController* LevelController::OpenChestPanel() {
    return &levelEnd_.chest();
}

void LevelController::RefreshBoosterButtons() {
    boosters_.UpdateBottomUI();
}

void LevelController::ShowLostPanel(int panelMode) {
    shell_.ShowLostPanel(panelMode);
}

bool LevelController::HaltingPanelShown() const {
    return panels_.Halting();
}

void LevelController::ShowTouchBlocker() {
    // A burst after time ran out: the blocker alone stands in front until the bomb's panel
    // replaces the time-up one, so no button of a lost level can be pressed meanwhile.
    if (shell_.lost().IsShown()) shell_.lost().Hide();
    shell_.blocker().Show();
}

void LevelController::ShowBombLostPanel() {
    ShowLostPanel(ui::PanelLostController::PANEL_MODE_LOSED_BOMB);
}

void LevelController::OnApplicationPause(bool paused) {
    states_.OnApplicationPause(paused);
}

void LevelController::OnGameFinished() {
    session.timer.Finish();
    // Won from this moment: a close while the stars still fly keeps the win and its stars.
    if (saved_.NamesALevel()) saved_.SaveCleanForGameFinished();
    effects_.DisableCardSelected();
    session.pickedCell = nullptr;
    // Nothing behind the board may act on the empty level while it ends: a pause would
    // save it, a shuffle would look for pairs among no tiles, a deal would overlap the next.
    ShowTouchBlocker();
    completion_.Start();
}

void LevelController::ShowBoosterTut() {
    boosters_.UpdateBottomUI();
    lessons_.ShowBoosterTut(session.currentGameIndex);
    ruleBanner_.Show(session.level.scroll, deal_.transposed(), session.scope.owner());
}

LevelCompleteMoment::Facts LevelController::CompleteFacts() const {
    LevelCompleteMoment::Facts facts;
    facts.levelNumber = session.level.number;
    facts.stars = session.starCollected;
    facts.totalBefore = levelEnd_.chest().StoredPile();
    facts.timeLeft = session.timeMode ? session.timer.remainTime : -1;
    return facts;
}

void LevelController::OpenImageSet() {
    OpenImageSet(session.texturePackIndex);
}

void LevelController::OpenImageSet(int texturePackIndex) {
    shell_.imageSets().onHidden = {};
    shell_.imageSets().ShowImageSets(texturePackDataList, texturePackIndex, [this](int packIndex) {
        boosters_.OnTexturePackSelected(packIndex, texturePackDataList);
    });
}

void LevelController::ShowAddRewardDialog(int rewardKind, int number) {
    shell_.blocker().Show();
    shell_.addReward().ShowAddRewardDialog(rewardKind, number);
}

void LevelController::HideAddRewardDialog() {
    shell_.blocker().Hide();
    shell_.addReward().Hide();
}

services::AdManager* LevelController::Ads() {
    return ads;
}

void LevelController::ShowBoosterGain(const engine::Node& badge, std::string text) {
    // Up from the badge, over the button.
    shell_.ShowGain(badge, {0, 40}, std::move(text));
}

}  // namespace zunder
