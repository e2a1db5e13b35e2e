#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customise/panel_background_controller.h"
#include "customise/panel_music_selection_controller.h"
#include "engine/core/owner.h"
#include "engine/input/tap.h"
#include "engine/time/task.h"
#include "play/booster_lessons.h"
#include "play/camera_fit.h"
#include "play/game_level.h"
#include "play/game_scene_data.h"
#include "play/game_scene_nodes.h"
#include "play/level_bombs.h"
#include "play/level_boosters.h"
#include "play/level_complete_moment.h"
#include "play/level_completion.h"
#include "play/level_deal.h"
#include "play/level_feedback.h"
#include "play/level_session.h"
#include "play/level_stars.h"
#include "play/level_states.h"
#include "play/match_effects.h"
#include "play/rule_banner.h"
#include "play/saved_game.h"
#include "play/tile_selection.h"
#include "play/time_warning.h"
#include "storage/background_data_list.h"
#include "storage/texture_pack_data_list.h"

namespace engine {
class Context;
}

namespace ui {
class PanelStack;
class ShellPanels;
}  // namespace ui

namespace zunder {

class GameContext;
class GameSettings;
class LevelEndPanels;

// The game scene's controller: it runs one level at a time and is the one object the rest
// of the game calls. It owns the level's session and the catalogues; its companions do
// the work, one concern each, on the session: the deal, the selection and match, the
// match effects, the camera fit and the clock's states. Its handlers are what the buttons
// and the shell call.
class LevelController : public engine::Owner,
                        private LevelHost,
                        private LevelBombs::Host,
                        private LevelCompletion::Host,
                        private LevelBoosters::Host {
  public:
    // The panels in front of the board, built before the controller.
    struct Panels {
        // The home, settings, help, rating and lost panels and the toasts around the board.
        ui::ShellPanels& shell;
        // The star chest and the grand finish in front of the shell.
        LevelEndPanels& levelEnd;
        // Every panel that can stand in front of the board.
        const ui::PanelStack& stack;
    };

    LevelController(engine::Context& context, GameContext& game, GameSceneData data,
                    GameSceneNodes& nodes, Panels panels);
    ~LevelController() override;
    LevelController(const LevelController&) = delete;
    LevelController& operator=(const LevelController&) = delete;

    // The start-up sequence of the scene.
    void Start();
    // Every frame: the shell, and the clock of the level in play.
    void Update();

    // Deals the current level; with reloadTexture a picture set is chosen anew.
    void LoadNewGame(bool reloadTexture);
    // The same deal with the pictures laid out as given, one key per cell in cell-index
    // order (fixed boards such as lessons).
    void LoadNewGame(bool reloadTexture, std::vector<int> arrayKeyObject);
    void ShowToast(std::string message, double delay) override;
    // Shows the selected background (the first selected, else the first), covering the
    // background camera's view.
    void SetBackgroundImage();

    // The settings panel's background chooser.
    void OnButtonBackgroundSelectionClicked();
    void OnButtonMusicSelectionClick();

    // The game panel's pause button.
    void OnButtonPauseClicked();
    // The shell's buttons and the lost panel's video outcomes.
    // Help: the tutorial scene again; the level in play is saved first.
    void OnReplayTutorialClicked();
    // Whether the paused level would be dealt anew with the time mode set so: a level
    // paused in the other mode starts again from the full clock.
    bool PausedLevelDealtAnew(bool timeMode) const;
    // The scene the tutorial plays on.
    static constexpr int TUTORIAL_SCENE = 1;
    void OnButtonPlayPauseClicked();
    void OnButtonHomeReplayClicked();
    void OnButtonReplayClicked();
    void OnButtonHomeClicked();
    void RewardExtras100Seconds(bool reward);
    void RewardRemoveBomb(bool reward);
    // Hides the lost panel and the touch blocker.
    void GamePlayCloseAllPanel() override;
    // On to the next level; after the last one, the grand finish.
    void LoadNewGameAfterRating() override;
    // A Next button: the rating offer when it is due, otherwise the next level.
    void OnButtonNextClicked();
    // The grand finish's button: the levels start over from the first.
    void OnButtonGrandNextClicked();
    void ShowRatingPanel() override;
    // The level LoadGameOnProgress will deal or restore, from the saved record. Reading
    // moves a damaged record aside; a clean one of the level it names takes its place, so
    // Play still deals that level.
    int NextPlayLevelIndex();
    // The application goes to the background (true) or comes back.
    void OnApplicationPause(bool paused);
    // The last pair is gone: the level is won, the board takes no more taps and the
    // level-end sequence starts.
    void OnGameFinished();

    // The picture-set chooser; the booster bar's buttons and the refill dialog are bound to
    // boosters().
    void OnButtonImageSetsClicked();
    void OpenImageSet();

    // The window's arrangement changed (or the canvas's width in it): the board is fitted
    // to its new area, turned when that shows larger tiles, and the background covers the
    // new view. The level, the selection and any hint stay as they are.
    void FollowArrangement(bool landscape);
    bool BoardTransposed() const { return deal_.transposed(); }

    // The three records a level leaves.
    const SavedGame& saved() const { return saved_; }
    const CameraFit& cameraFit() const { return cameraFit_; }
    // The board's taps go to the selection.
    TileSelection& selection() { return selection_; }
    const LevelFeedback& feedback() const { return feedback_; }
    const LevelDeal& deal() const { return deal_; }
    LevelBoosters& boosters() { return boosters_; }
    const LevelBoosters& boosters() const { return boosters_; }
    LevelCompleteMoment& completeMoment() { return completeMoment_; }
    LevelBombs& bombs() { return bombs_; }
    const LevelBombs& bombs() const { return bombs_; }
    LevelStars& stars() { return stars_; }
    const LevelStars& stars() const { return stars_; }
    const TimeWarning& timeWarning() const { return warning_; }

    // The level in play, with the catalogue it comes from.
    LevelSession& session() { return session_; }
    const LevelSession& session() const { return session_; }
    const GameSceneData& data() const { return data_; }
    const GameSettings& settings() const { return settings_; }
    // The picture sets and the backgrounds, as read at the start.
    TexturePackDataList& texturePacks() { return texturePacks_; }
    const TexturePackDataList& texturePacks() const { return texturePacks_; }
    BackgroundDataList& backgrounds() { return backgrounds_; }
    // The background and music choosers over the shell's panels; the settings panel
    // opens them.
    PanelBackgroundController& backgroundChooser() { return *backgroundChooser_; }
    const PanelBackgroundController& backgroundChooser() const { return *backgroundChooser_; }
    PanelMusicSelectionController& musicChooser() { return *musicChooser_; }
    const PanelMusicSelectionController& musicChooser() const { return *musicChooser_; }

  private:
    void LoadLevelForTest();
    // Play's choice: the saved level rebuilt, dealt anew, or the next one.
    void LoadGameOnProgress();
    // Rebuilds a saved level in full: tiles, pairs, time, stars and bombs.
    void LoadOnProgressGame(const GameOnProgress& gameOnProgress);
    engine::Task AsyncConfigUIOnLoad();
    // Opens the background chooser where it stands, without the click.
    void OpenBackgroundList();
    // The background chooser closed on a choice: the board shows it.
    void OnBackgroundSelected(BackgroundItem* item);
    // The music chooser closed: back to the settings panel.
    void OnButtonCloseMusicSelection();
    // The lesson of a level with index 0 to 3, or its bar and play at once.
    void ShowBoosterTut();
    // The choosers are built over the shell once it stands.
    void BuildChoosers();
    // What the clock's states ask of the scene.
    void ShowLostPanel(int panelMode) override;
    bool HaltingPanelShown() const override;
    // What a burst asks of the scene.
    void ShowTouchBlocker() override;
    void ShowBombLostPanel() override;
    // What the level-end sequence asks of the scene.
    rewards::PanelOpenChestController* OpenChestPanel() override;
    void RefreshBoosterButtons() override;
    bool RatingDue() const override;
    void ShowGrandFinished() override;
    LevelCompleteMoment* CompleteMoment() override { return &completeMoment_; }
    LevelCompleteMoment::Facts CompleteFacts() const override;
    // What the boosters ask of the scene.
    void ShowAddRewardDialog(int rewardKind, int number) override;
    void HideAddRewardDialog() override;
    void OpenImageSet(int texturePackIndex) override;
    services::AdManager* Ads() override;
    void ShowBoosterGain(const engine::Node& badge, std::string text) override;

    // A sub-panel opens from the settings panel: the settings panel hides behind it, and
    // the returned call brings it back once the sub-panel has gone.
    std::function<void()> CoverSettings();
    // Shows or hides the level's bar and the world star; showing also hides the home panel
    // and shows the board.
    void ShowLevelPanels(bool shown);
    void ShowHomePanel(bool pauseForm);
    // Turns the board's view for a level of that size when the arrangement asks for it,
    // before its tiles are dealt.
    void ChooseBoardView(int totalColumn, int totalRow);
    // Every tile goes, with the bombs on them and those still waiting.
    void ClearLevel();
    engine::Task AsyncPlayWhenLaidOut();
    // Deals the current level anew, or level 0 when the index is past the catalogue.
    void DealAnew();

    engine::Context& context_;
    SoundManager& sound_;
    // The run's rewarded videos; null in a run without them.
    services::AdManager* const ads_;
    GameSettings& settings_;
    const GameSceneData data_;
    GameSceneNodes& nodes_;
    LevelSession session_;
    TexturePackDataList texturePacks_;
    BackgroundDataList backgrounds_;
    ui::ShellPanels& shell_;
    LevelEndPanels& levelEnd_;
    const ui::PanelStack& panels_;
    LevelFeedback feedback_;
    MatchEffects effects_;
    CameraFit cameraFit_;
    LevelDeal deal_;
    SavedGame saved_;
    LevelBombs bombs_;
    TileSelection selection_;
    LevelStates states_;
    LevelStars stars_;
    LevelCompletion completion_;
    TimeWarning warning_;
    BoosterLessons lessons_;
    LevelBoosters boosters_;
    RuleBanner ruleBanner_;
    LevelCompleteMoment completeMoment_;
    std::unique_ptr<PanelBackgroundController> backgroundChooser_;
    std::unique_ptr<PanelMusicSelectionController> musicChooser_;
};

}  // namespace zunder
