/*
 * Holds the scene's shared state, such as level lists, timer, play field and current index, and
 * leaves most of the work to its parts for dealing, selection, effects, camera and states, which
 * are built on a reference to it. Start loads the data and shows the home panel, and Update then
 * steps the panels and the states. Play starts a task that waits for the layout, clears the old
 * board and deals the current level. A cleared board moves the index on and returns to the home
 * panel after a second.
 */
#include "play/test_controller.h"

#include <algorithm>
#include <charconv>

#include "board/path_search.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "engine/system/device.h"
#include "engine/time/clock.h"
#include "engine/time/scheduler.h"
#include "play/time_string.h"
#include "ui/shell_panels.h"

namespace zunder {

// Set by Start rather than by the constructor, so it is null until the first controller has
// started.
TestController* TestController::instance = nullptr;

namespace {

constexpr const char* kInvalidLevelNumber = "Invalid level number";

// The whole number in the text, or nothing.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // The number must fill the text: "12" gives 12, while "12a", " 12", an empty text and a number
    // too large for int give nothing.
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

}  // namespace

// The parts receive *this while the controller is still being built, so their constructors must
// not use members that are initialised after them. That order follows the declarations in the
// class, not this list.
TestController::TestController(engine::Context& sceneContext, GameSceneData sceneData,
                               GameSceneNodes& sceneNodes)
    : timer(LevelStates::TimerEvents(*this)),
      context(sceneContext),
      data(std::move(sceneData)),
      nodes(sceneNodes),
      deal_(*this),
      selection_(*this),
      effects_(*this),
      cameraFit_(*this),
      states_(*this) {}

TestController::~TestController() {
    // Done in the body, while all members still exist for the board's clean-up to use.
    deal_.ClearBoard();
    // A newer controller may have taken the slot since; only the current holder empties it.
    if (instance == this) instance = nullptr;
}

void TestController::Start() {
    instance = this;
    gameSettings = &GameSettings::SharedInstance();
    timeMode = gameSettings->timeMode;

    engine::Resources& resources = context.resources();
    // A missing file is read as empty text here and for the other lists below, so loading carries
    // on without it.
    backgroundDataList =
        BackgroundDataList::Load(resources.Text(BackgroundDataList::FILE_NAME).value_or(""));
    backgroundDataList.SortByIdNumber();
    SetBackgroundImage();

    std::string error;
    if (auto levels =
            GameLevelDataList::Parse(resources.Text("game_levels").value_or(""), &error)) {
        gameLevelDataList = std::move(*levels);
    } else {
        // The level list keeps what it had, and if that is empty HasCurrentLevel refuses each
        // Play.
        engine::Log::Write("game_levels: " + error);
    }
    texturePackDataList =
        TexturePackDataList::Load(resources.Text(TexturePackDataList::FILE_NAME).value_or(""));

    cameraFit_.FirstFit();
    shiftOneCellDistance = data.layout.ShiftOneCellDistance();
    // This task can still be running when Start returns, which is why AsyncPlayWhenLaidOut waits
    // for LaidOut before dealing.
    context.scheduler().Start(*this, AsyncConfigUIOnLoad());
    context.device().KeepScreenAwake(true);
    if (engine::Node* field = nodes.tfTestLevel.get()) field->SetActive(data.TestLevel);
    // The daily reward is not offered yet.
    ShouldShowDaily = false;
    ShowHomePanel();
}

void TestController::ShowHomePanel() {
    if (!shellPanels) return;
    shellPanels->home().LoadFreshHomeScreen();
    shellPanels->home().Show();
}

void TestController::SetBackgroundImage() {
    engine::Node* background = nodes.background.get();
    if (!background || backgroundDataList.dataList.empty()) return;
    const auto& list = backgroundDataList.dataList;
    // The first entry marked as selected wins; with none marked, the first of the sorted list is
    // used.
    const auto selected =
        std::find_if(list.begin(), list.end(), [](const BackgroundData& b) { return b.Selected; });
    const BackgroundData& chosen = selected != list.end() ? *selected : list.front();
    const auto path = context.resources().PicturePath(chosen.Image);
    if (!path) return;
    auto texture = context.LoadTexture(path->string());
    if (!texture) return;
    // An existing sprite is used again, so repeated calls do not pile up sprites on the node.
    engine::Sprite& sprite = background->sprite() ? *background->sprite() : background->AddSprite();
    sprite.SetTexture(texture);
    // Cover the background camera's whole view, cropping the picture's longer side.
    engine::Node& camera = context.tree().backgroundCamera();
    const float viewHeight = camera.camera()->orthographicSize * 2;
    // The width comes from the proportions of the reference size, not from those of the actual
    // screen.
    const engine::Vec2 reference = context.screen().referenceSize();
    const float viewWidth = viewHeight * reference.x / reference.y;
    const engine::Vec2 size = sprite.WorldSize();
    // An empty picture would make the divisions below meaningless, so the scale is left as it was.
    if (size.x <= 0 || size.y <= 0) return;
    // The larger ratio covers both sides: for a view of 18 by 32 and a picture of 9 by 20, the
    // ratios are 2 and 1.6. Scale 2 makes the picture 18 by 40, and 8 units of height fall outside
    // the view.
    const float scale = std::max(viewWidth / size.x, viewHeight / size.y);
    background->SetLocalScale({scale, scale, 1});
}

void TestController::Update() {
    if (shellPanels) shellPanels->Update(ShouldShowDaily);
    states_.Step();
}

// at() throws std::out_of_range for an index outside the list, so ask HasCurrentLevel first.
const GameLevel& TestController::CurrentLevel() const {
    return gameLevelDataList.gameLevels.at(static_cast<size_t>(currentGameIndex));
}

bool TestController::HasCurrentLevel() const {
    return currentGameIndex >= 0 &&
           currentGameIndex < static_cast<int>(gameLevelDataList.gameLevels.size());
}

// Null both without a play field and while the field has no board yet, so callers must test the
// result. The two getters below only need the field.
board::Board* TestController::gameBoard() const {
    return playField && playField->HasBoard() ? &playField->gameBoard() : nullptr;
}
board::ObjectKeyIndexes* TestController::objectKeyIndexes() const {
    return playField ? &playField->objectKeyIndexes : nullptr;
}
board::PairMatches* TestController::pairMatches() const {
    return playField ? &playField->pairMatches : nullptr;
}

// Passes no key list, whereas the overload below hands its own list to the dealing.
void TestController::LoadNewGame(bool reloadTexture) {
    deal_.LoadNewGame(reloadTexture, std::nullopt);
}
void TestController::LoadNewGame(bool reloadTexture, std::vector<int> arrayKeyObject) {
    deal_.LoadNewGame(reloadTexture, std::move(arrayKeyObject));
}
engine::Task TestController::AsyncConfigCamera(int totalColumn, int totalRow) {
    return cameraFit_.AsyncConfigCamera(totalColumn, totalRow);
}
engine::Task TestController::AsyncConfigUIOnLoad() {
    return cameraFit_.AsyncConfigUIOnLoad();
}
std::string TestController::GetTimeString(int seconds) {
    return zunder::GetTimeString(seconds);
}
void TestController::ShowToast(std::string message, double delay) {
    if (shellPanels) shellPanels->ShowToast(std::move(message), delay);
}
void TestController::OnBoardTapped(const engine::Tap& tap) {
    selection_.OnBoardTapped(tap);
}
void TestController::OnFailed() {
    selection_.OnFailed();
}

// The board is flat: x and y decide the cell, and z is dropped.
board::Vector2I TestController::CastLocalPosition(const GameLevel& gameLevel,
                                                  engine::Vec3 localPosition) const {
    const board::CellGeometry geometry{data.layout.tileSize, data.layout.spacing};
    return geometry.CastLocalPosition(gameLevel.totalColumn, gameLevel.totalRow,
                                      {localPosition.x, localPosition.y});
}

// Searches the path afresh for the two cells and hands it to the effects. Without a play field, or
// when either cell has lost its tile, nothing is drawn.
void TestController::ProcessMatchTwoCell(board::Cell& startCell, board::Cell& endCell) {
    if (!playField || !startCell.HasTile() || !endCell.HasTile()) return;
    const board::PathSearch search(playField->gameBoard(), shiftOneCellDistance);
    effects_.ShowMatchPath(startCell, endCell, search.ProcessPathForMatch(startCell, endCell));
}

// Uses the scene's own effect node and does nothing once that is gone; the overload below takes
// any node.
void TestController::ShowCardSelected(board::Cell& cell) {
    if (engine::Node* effect = nodes.cardSelectedEffect.get())
        effects_.ShowCardSelected(*effect, cell);
}
void TestController::ShowCardSelected(engine::Node& effect, board::Cell& cell) {
    effects_.ShowCardSelected(effect, cell);
}
void TestController::DisableCardSelected() {
    if (engine::Node* effect = nodes.cardSelectedEffect.get())
        effects_.DisableCardSelected(*effect);
}
void TestController::DisableCardSelected(engine::Node& effect) {
    effects_.DisableCardSelected(effect);
}
void TestController::DrawPath(const board::PairPath& path) {
    effects_.DrawPath(path);
}
void TestController::AnimatePairMatch(const board::PairPath& path) {
    effects_.AnimatePairMatch(path);
}

engine::Task TestController::AsyncRerandomOnNoMatchFound() {
    co_await engine::nextFrame();
    // The field or its board may have gone during the frame waited, so both are tested only now.
    if (playField && playField->HasBoard()) playField->RerandomTilesOnNoMatchFound();
}

void TestController::OnDefaultButtonClicked() {
    // Settings are fetched in Start; a click without them makes no sound.
    if (gameSettings && gameSettings->soundEnable) SoundManager::PlayButtonClicked();
}

void TestController::OnButtonPlayPauseClicked() {
    OnDefaultButtonClicked();
    // The task belongs to this controller's scope and returns at once to the button, even if the
    // layout is not ready.
    context.scheduler().Start(*this, AsyncPlayWhenLaidOut());
}

engine::Task TestController::AsyncPlayWhenLaidOut() {
    // A Play in the scene's first frames waits for the board's place on screen.
    while (!cameraFit_.LaidOut()) co_await engine::nextFrame();
    // Test mode takes its level from the text field and skips both the index check and the reading
    // of the time-mode setting below.
    if (data.TestLevel) {
        LoadLevelForTest();
        co_return;
    }
    // Checked before the panels change, so a Play without a level leaves the home panel up.
    if (!HasCurrentLevel()) {
        engine::Log::Write("no level " + std::to_string(currentGameIndex) + " to deal");
        co_return;
    }
    // The time-mode switch may have changed on the home panel since the last level.
    if (gameSettings) timeMode = gameSettings->timeMode;
    ShowLevelPanels();
    // The previous board goes before the next is dealt, after the home panel has been hidden.
    deal_.ClearBoard();
    LoadNewGame(true);
}

void TestController::LoadLevelForTest() {
    const engine::Node* field = nodes.tfTestLevel.get();
    // A missing field, child or label counts as no number and ends in the toast below.
    const engine::Node* text = field ? field->Find("Text") : nullptr;
    const std::optional<int> number =
        text && text->label() ? WholeNumber(text->label()->text()) : std::nullopt;
    const int levels = static_cast<int>(gameLevelDataList.gameLevels.size());
    // The field counts from 1: with 30 levels, 1 to 30 are accepted, and 5 becomes index 4. On
    // anything else the current index and the home panel stay as they are.
    if (!number || *number < 1 || *number > levels) {
        ShowToast(kInvalidLevelNumber, 1.0);
        return;
    }
    currentGameIndex = *number - 1;
    ShowLevelPanels();
    deal_.ClearBoard();
    LoadNewGame(true);
}

// Panels and nodes that do not exist are skipped one by one, so the others still switch.
void TestController::ShowLevelPanels() {
    if (shellPanels) shellPanels->home().Hide();
    if (engine::Node* game = nodes.panelGame.get()) game->SetActive(true);
    if (engine::Node* board = nodes.boardTransform.get()) board->SetActive(true);
}

void TestController::OnButtonHomeReplayClicked() {
    states_.OnButtonHomeReplayClicked();
}
void TestController::OnButtonPauseClicked() {
    states_.OnButtonPauseClicked();
}
void TestController::OnButtonReplayClicked() {
    states_.OnButtonReplayClicked();
}
void TestController::OnButtonHomeClicked() {
    states_.OnButtonHomeClicked();
}
void TestController::RewardExtras100Seconds(bool reward) {
    // The timer is given the current wall-clock time with the reward, as in RewardRemoveBomb
    // below.
    timer.RewardExtras100Seconds(reward, context.clock().WallSeconds());
}
void TestController::RewardRemoveBomb(bool reward) {
    timer.RewardRemoveBomb(reward, context.clock().WallSeconds());
}
void TestController::GamePlayCloseAllPanel() {
    if (shellPanels) shellPanels->GamePlayCloseAllPanel();
}
void TestController::OnApplicationPause(bool paused) {
    states_.OnApplicationPause(paused);
}
void TestController::SaveCleanForReplayGameOnProgress() {
    states_.SaveCleanForReplayGameOnProgress();
}
int TestController::GetSaveLevelIndex() const {
    return LevelStates::GetSaveLevelIndex();
}

void TestController::OnBoardCleared() {
    timer.Finish();
    // The won level is behind the player from now on, also for a pause before the home
    // panel is back.
    const int last = static_cast<int>(gameLevelDataList.gameLevels.size()) - 1;
    // With 10 levels, winning index 3 moves on to 4, while winning index 9 stays at 9. The inner
    // max keeps the limit at 0 when the list is empty.
    currentGameIndex = std::min(currentGameIndex + 1, std::max(last, 0));
    // The return runs as a task, so the index has already moved on while the won board is still
    // standing.
    context.scheduler().Start(*this, AsyncReturnHome());
}

engine::Task TestController::AsyncReturnHome() {
    co_await engine::wait(1.0);
    // A pause in the meantime has gone to the home panel already, and the player may be
    // playing again.
    if (gamePlayStatus != GAME_FINISHED) co_return;
    deal_.ClearBoard();
    timer.Leave();
    // The star and the game panel are switched off before the home panel comes up.
    if (engine::Node* star = worldStarIcon.get()) star->SetActive(false);
    if (engine::Node* game = nodes.panelGame.get()) game->SetActive(false);
    ShowHomePanel();
}

// The dealing part keeps the link from tile to node, so the lookup goes there.
engine::Node* TestController::TileNode(const board::TileGO& tile) const {
    return deal_.NodeOf(tile);
}

}  // namespace zunder
