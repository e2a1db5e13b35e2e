#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/play_field.h"
#include "engine/app/context.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/input/tap.h"
#include "engine/render/texture.h"
#include "engine/time/task.h"
#include "play/camera_fit.h"
#include "play/game_level.h"
#include "play/game_scene_data.h"
#include "play/game_scene_nodes.h"
#include "play/level_deal.h"
#include "play/level_states.h"
#include "play/level_timer.h"
#include "play/match_effects.h"
#include "play/tile_selection.h"
#include "storage/background_data_list.h"
#include "storage/game_settings.h"
#include "storage/texture_pack_data_list.h"

namespace ui {
class ShellPanels;
}

namespace zunder {

// The game scene's controller: it runs one level at a time and is the one object the rest
// of the game calls. It holds the level's shared state; its companions do the work, one
// concern each: the deal, the selection and match, the match effects, the camera fit and
// the level's states.
class TestController : public engine::Owner {
  public:
    static constexpr int GAME_NOT_START = 1000;
    static constexpr int GAME_PAUSE = 1001;
    static constexpr int GAME_PLAYING = 1002;
    static constexpr int GAME_FINISHED = 1003;

    // The controller of the running game scene, or null.
    static TestController* instance;

    TestController(engine::Context& context, GameSceneData data, GameSceneNodes& nodes);
    ~TestController() override;
    TestController(const TestController&) = delete;
    TestController& operator=(const TestController&) = delete;

    // The start-up sequence of the scene.
    void Start();
    // Every frame: the shell, and the clock of the level in play.
    void Update();

    void LoadNewGame(bool reloadTexture);
    // The same deal with the pictures laid out as given, one key per cell in cell-index
    // order (fixed boards such as lessons).
    void LoadNewGame(bool reloadTexture, std::vector<int> arrayKeyObject);
    void LoadLevelForTest();
    engine::Task AsyncConfigCamera(int totalColumn, int totalRow);
    engine::Task AsyncConfigUIOnLoad();
    static std::string GetTimeString(int seconds);
    void ShowToast(std::string message, double delay);

    // The board's tap handler.
    void OnBoardTapped(const engine::Tap& tap);
    board::Vector2I CastLocalPosition(const GameLevel& gameLevel, engine::Vec3 localPosition) const;
    void ProcessMatchTwoCell(board::Cell& startCell, board::Cell& endCell);
    void ShowCardSelected(board::Cell& cell);
    void ShowCardSelected(engine::Node& effect, board::Cell& cell);
    void DisableCardSelected();
    void DisableCardSelected(engine::Node& effect);
    void DrawPath(const board::PairPath& path);
    void AnimatePairMatch(const board::PairPath& path);
    void OnFailed();
    engine::Task AsyncRerandomOnNoMatchFound();

    // The home panel's Play and Replay buttons, the game panel's pause button, and the
    // lost panel's Replay and Home.
    void OnButtonPlayPauseClicked();
    void OnButtonHomeReplayClicked();
    void OnButtonPauseClicked();
    void OnButtonReplayClicked();
    void OnButtonHomeClicked();
    void OnDefaultButtonClicked();
    // Outcomes of the lost panel's videos.
    void RewardExtras100Seconds(bool reward);
    void RewardRemoveBomb(bool reward);
    // Hides the lost panel and the touch blocker.
    void GamePlayCloseAllPanel();
    // The application goes to the background (true) or comes back.
    void OnApplicationPause(bool paused);
    void SaveCleanForReplayGameOnProgress();
    int GetSaveLevelIndex() const;
    // The last pair is gone: the level is won. Until the level-end flow exists the home
    // panel comes back a second later, and Play deals the next level.
    void OnBoardCleared();

    // The scene node of a tile on the board, or null.
    engine::Node* TileNode(const board::TileGO& tile) const;

    // The level in play.
    const GameLevel& CurrentLevel() const;
    bool HasCurrentLevel() const;
    board::Board* gameBoard() const;
    board::ObjectKeyIndexes* objectKeyIndexes() const;
    board::PairMatches* pairMatches() const;

    int currentGameIndex = 0;
    std::unique_ptr<board::PlayField> playField;
    board::Cell* pickedCell = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> loadTextures;
    int texturePackIndex = 0;
    std::vector<BoomMap> boomMaps;
    std::vector<BoomMap> spawBomb;
    std::vector<engine::NodeRef> arrayBomb;
    // The level's state and clock; the names below reach into it.
    LevelTimer timer;
    int& totalTime = timer.totalTime;
    int& remainTime = timer.remainTime;
    double& progressTime = timer.progressTime;
    double& currentTime = timer.currentTime;  // wall-clock seconds
    int& gamePlayStatus = timer.gamePlayStatus;
    bool timeMode = false;
    int starCollected = 0;
    int starCounter = 0;
    int starIndex = 0;
    float shiftOneCellDistance = 0;
    engine::Vec3 starUIWorldPoint;
    float starUISizeInWorld = 0;
    float remainWidth = 0;
    float remainHeight = 0;
    GameLevelDataList gameLevelDataList;
    TexturePackDataList texturePackDataList;
    BackgroundDataList backgroundDataList;
    GameSettings* gameSettings = nullptr;
    bool ShouldShowDaily = false;
    // The home, settings, help, rating and lost panels and the toasts around the board.
    ui::ShellPanels* shellPanels = nullptr;
    // The world star icon that stands in for the counter's own while a level is shown.
    engine::NodeRef worldStarIcon;

    engine::Context& context;
    const GameSceneData data;
    GameSceneNodes& nodes;

  private:
    // The match reaches the effects through the selection; the states clear the deal.
    friend class TileSelection;
    friend class LevelStates;

    void SetBackgroundImage();
    void ShowLevelPanels();
    void ShowHomePanel();
    engine::Task AsyncReturnHome();
    engine::Task AsyncPlayWhenLaidOut();

    LevelDeal deal_;
    TileSelection selection_;
    MatchEffects effects_;
    CameraFit cameraFit_;
    LevelStates states_;
};

}  // namespace zunder
