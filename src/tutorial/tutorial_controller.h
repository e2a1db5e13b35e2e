#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/records.h"
#include "engine/core/owner.h"
#include "engine/input/tap.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"
#include "play/camera_fit.h"
#include "play/game_level.h"
#include "play/game_scene_data.h"
#include "play/game_scene_nodes.h"
#include "play/level_deal.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/match_effects.h"
#include "storage/texture_pack_data_list.h"
#include "tutorial/tutorial_stars.h"

namespace engine {
class Context;
}

namespace zunder {

class GameContext;
class GameSettings;

// The tutorial's controller: one fixed board of 20 tiles and twelve steps, in each of which
// only the two tiles of one picture are lit and can be tapped. Most steps are matches that
// show the shapes a line may take; two show a pair that cannot be joined yet with its
// forbidden route in red, and later steps join those pairs once the way is clear. It plays
// through the game's own deal, board, match effects and camera fit; it has no clock, bombs,
// boosters, reshuffle or saving. The script's end, or Skip, opens the game scene.
class TutorialController : public engine::Owner {
  public:
    static constexpr int GAME_NOT_START = LevelTimer::GAME_NOT_START;
    static constexpr int GAME_PLAYING = LevelTimer::GAME_PLAYING;
    static constexpr int GAME_FINISHED = LevelTimer::GAME_FINISHED;
    static constexpr int GAME_SCENE = 2;

    // The board's picture keys in cell-index order (row 0 first, left to right).
    static constexpr std::array<int, 20> kLayout = {0, 1, 2, 3, 4, 5, 3, 6, 7, 8,
                                                    8, 0, 2, 7, 9, 4, 9, 1, 6, 5};
    static constexpr int kColumns = 4;
    static constexpr int kRows = 5;
    // The picture key of each step.
    static constexpr std::array<int, 12> kSequence = {8, 7, 0, 4, 6, 1, 5, 6, 1, 2, 3, 9};
    // The pairs shown with their forbidden routes, by pair key: the tiles of key 6 (cells
    // 7 and 18) and of key 1 (cells 1 and 17).
    static constexpr int kDemoPairAroundTheEdge = 7018;
    static constexpr int kDemoPairBlocked = 1017;
    static constexpr engine::Color kRed{1, 0, 0, 1};
    static constexpr engine::Color kLit{1, 1, 1, 1};
    static constexpr engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
    // Red routes take this many times as long to draw as a match's line.
    static constexpr float kRedRouteRatio = 2;

    TutorialController(engine::Context& context, GameContext& game, GameSceneData data,
                       GameSceneNodes& nodes);
    ~TutorialController() override;
    TutorialController(const TutorialController&) = delete;
    TutorialController& operator=(const TutorialController&) = delete;

    // The scene's start: settings, the tutorial level, the picture sets, the first camera
    // fit, then the layout sequence that deals the board and starts the script.
    void Start();
    // The board takes the area the arrangement leaves it: between the bars of a wide
    // window, or under the description in a tall one. Never turned: the steps name the
    // board's directions.
    void FollowArrangement(bool landscape);
    engine::Task AsyncConfigUIOnLoad();
    engine::Task LoadTutorialLevel();
    // The fixed deal, every tile grey and disabled.
    void LoadNewGame(bool reloadTexture);
    void StartTutorial();
    // Lights the tiles of one picture key (despite the name, not a pair key) after
    // delayTime + 0.4 seconds and greys out all others.
    engine::Task ControlPair(int pairKey, float delayTime);
    // Ends the current step and starts the next one, or the scene change after the last.
    void OnTutorialPairMatchEnd(float delayTime);
    // The board's tap handler.
    void OnPointerClick(const engine::Tap& tap);
    // Draws the line of a pair that joins, or the red route of a demonstration pair.
    void ProcessMatchTwoCell(const board::Cell& startCell, const board::Cell& endCell);
    void DrawPath(const board::PairPath& path, float durationDisplayRatio);
    void DrawPathWithColor(const board::PairPath& path, engine::Color displayColor,
                           float durationDisplayRatio);
    void OnButtonSkipClicked();
    // Opens the game scene 0.4 seconds later; asked again meanwhile, it does nothing.
    engine::Task AsyncLoadScene();
    engine::Task AsyncGameFinished();
    // A tutorial board is never stuck: nothing to do.
    void OnFailed() {}

    // The picture key whose tiles can be tapped now, if any.
    std::optional<int> LitKey() const { return litKey_; }
    bool SceneLoading() const { return sceneLoading_; }
    const CameraFit& cameraFit() const { return cameraFit_; }
    const TutorialStars& stars() const { return stars_; }
    engine::Node* TileNode(const board::TileGO& tile) const { return deal_.NodeOf(tile); }
    int gamePlayStatus() const { return session.timer.gamePlayStatus; }

    // One description item per step, in step order: an image whose first child shows when
    // the step is over.
    std::vector<engine::NodeRef> tutCaseDescriptionObjects;
    // The top bar: shown once the first step is over, hidden at the end.
    engine::NodeRef panelGameTopControl;
    std::vector<int> _sequencePairKeyList;
    // The current step; -1 until the script starts.
    int _workingPairKeyIndex = -1;

    // The tutorial's level, with its catalogue.
    LevelSession session;
    TexturePackDataList texturePackDataList;
    GameSettings* gameSettings = nullptr;

    engine::Context& context;
    SoundManager& sound;
    const GameSceneData data;
    GameSceneNodes& nodes;

  private:
    // The tutorial level, made to fit the script when the shipped one does not.
    GameLevel TutorialLevel() const;
    void TintTile(const board::TileGO& tile, engine::Color color);
    void Select(board::Cell& cell);
    void FailureFeedback();
    void ResolveMatch(board::Cell& startCell, board::Cell& endCell);
    void Demonstrate(board::Cell& startCell, board::Cell& endCell);
    // The forbidden routes of the two demonstration pairs, drawn from a tile's position.
    void DrawRedRoute(std::vector<engine::Vec3> points);
    void ShowStars(const board::PairPath& path);
    // Every tile stops taking taps until the next step lights its own.
    void DisableAllTiles();

    LevelFeedback feedback_;
    MatchEffects effects_;
    CameraFit cameraFit_;
    LevelDeal deal_;
    TutorialStars stars_;
    std::optional<int> litKey_;
    bool sceneLoading_ = false;
};

}  // namespace zunder
