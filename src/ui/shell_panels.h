#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/owner.h"
#include "ui/panel_art.h"
#include "ui/panel_block_touch.h"
#include "ui/panel_help_controller.h"
#include "ui/panel_home_controller.h"
#include "ui/panel_losed_controller.h"
#include "ui/panel_rating_controller.h"
#include "ui/panel_services.h"
#include "ui/panel_settings_controller.h"
#include "ui/panel_toast_controller.h"
#include "ui/shell_scene_data.h"

namespace engine {
class Context;
class Node;
class RenderBackend;
class Resources;
}  // namespace engine

namespace zunder {
class GameSettings;
}

namespace ui {

// The shell around the board: the home, settings, help, rating and lost panels, the touch
// blocker and the toasts, with the settings, help, rating and mail handlers. The game
// controller forwards its button handlers here; what only it can do (deal a level, play
// a sound, start the music) comes back through the hooks.
class ShellPanels : public engine::Owner {
  public:
    struct Hooks {
        // The button-click effect; the game plays it only when sound is on.
        std::function<void()> playButtonClicked;
        // Music was switched on (true) or off.
        std::function<void(bool on)> musicSwitched;
        // Hides the panels of the level in play (lost, finished) and the blocker.
        std::function<void()> closeGameplayPanels;
        // The rating panel closed after a won level: on to the next one.
        std::function<void()> loadNewGameAfterRating;
        // The index of the current level, and that of the saved level in progress.
        std::function<int()> currentGameIndex;
        std::function<int()> savedLevelIndex;
        // The daily reward is due and the home panel is in front.
        std::function<void()> showDaily;
        // Buttons whose handlers drive the level: home Play and Replay, lost Replay,
        // Home, and the outcomes of the lost panel's videos.
        std::function<void()> play;
        std::function<void()> replay;
        std::function<void()> lostReplay;
        std::function<void()> lostHome;
        std::function<void(bool reward)> RewardExtras100Seconds;
        std::function<void(bool reward)> RewardRemoveBomb;
    };

    // Builds every panel last under the canvas root, back to front: the home panel, the
    // blocker, the dialogs, and the toasts over all. The game's own panels (the level's
    // bar) must be there already, so the blocker covers them.
    ShellPanels(engine::Node& canvas, engine::RenderBackend& renderer,
                const engine::Resources& resources, PanelServices services,
                zunder::GameSettings& settings, ShellSceneData data, Hooks hooks);

    // The shell of a scene: its canvas, services and the shipped scene data.
    static std::unique_ptr<ShellPanels> Create(engine::Context& context,
                                               zunder::GameSettings& settings, Hooks hooks);

    // Every frame.
    void Update(bool& ShouldShowDaily);

    void OnButtonSettingsClicked();
    void OnButtonCloseSettingsClicked();
    void OnButtonSoundClicked();
    void OnButtonMusicClicked();
    void OnButtonTimeModeClicked();
    void OnButtonVibraClicked();
    void OnButtonHelpClicked();
    void OnRateButtonClicked();
    void OnRatingOkButtonClicked();
    void OnRatingLaterButtonClicked();
    void OnRatingClosedButtonClicked();
    void OnContactUsButtonClicked();
    void OnButtonViewAdRewardClicked();

    void ShowRatingPannel();
    // Shows the blocker and the lost panel in a mode.
    void ShowLosedPanel(int panelMode);
    // Hides the lost panel and the blocker; the game hides its finish panel with them.
    void GamePlayCloseAllPanel();
    void ShowToast(std::string message, double delay);
    // Whether a panel is up that keeps the level halted when the application comes back.
    bool HaltingPanelShown() const;

    PanelHomeController& home() { return home_; }
    PanelSettingsController& settingsPanel() { return settingsPanel_; }
    PanelHelpController& help() { return help_; }
    PanelRatingController& rating() { return rating_; }
    PanelLosedController& losed() { return losed_; }
    PanelBlockTouch& blocker() { return blocker_; }
    PanelToastController& toasts() { return toasts_; }
    engine::Node& toastParent() { return *toastParent_; }
    const ShellSceneData& data() const { return art_.data(); }

    bool _openRatingFromSetting = false;

  private:
    void Click();
    int CurrentGameIndex() const;
    void Bind(const engine::NodeRef& button, std::function<void()> handler);
    void BindButtons();

    PanelArt art_;
    PanelServices services_;
    zunder::GameSettings& settings_;
    Hooks hooks_;
    // In the order they stand on the canvas, back to front.
    PanelHomeController home_;
    PanelBlockTouch blocker_;
    PanelSettingsController settingsPanel_;
    PanelRatingController rating_;
    PanelLosedController losed_;
    PanelHelpController help_;
    engine::NodeRef toastParent_;
    PanelToastController toasts_;
};

}  // namespace ui
