#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/owner.h"
#include "engine/text/translation.h"
#include "ui/layout_element.h"
#include "ui/panel_add_reward_controller.h"
#include "ui/panel_art.h"
#include "ui/panel_block_touch.h"
#include "ui/panel_help_controller.h"
#include "ui/panel_home_controller.h"
#include "ui/panel_image_set_controller.h"
#include "ui/panel_lost_controller.h"
#include "ui/panel_rating_controller.h"
#include "ui/panel_services.h"
#include "ui/panel_settings_controller.h"
#include "ui/panel_stack.h"
#include "ui/panel_toast_controller.h"
#include "ui/shell_game.h"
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
// blocker and the toasts, with the settings, help, rating and mail handlers. What only the
// game can do (deal a level, play a sound, start the music) it asks of the game through
// one interface.
class ShellPanels : public engine::Owner {
  public:
    static constexpr const char* VIDEO_CLOSED_EARLY =
        engine::TextId("Video closed early — no reward");
    // Seconds a toast with an address to open by hand stays up.
    static constexpr double ADDRESS_TOAST_SECONDS = 4.0;

    // Builds every panel last under the canvas root, back to front: the home panel, the
    // blocker, the dialogs, and the toasts over all. The game's own panels (the level's
    // bar) must be there already, so the blocker covers them.
    ShellPanels(engine::Node& canvas, engine::RenderBackend& renderer,
                const engine::Resources& resources, PanelServices services,
                zunder::GameSettings& settings, ShellSceneData data, ShellGame& game);

    // The shell of a scene: its canvas, services and the shipped scene data.
    static std::unique_ptr<ShellPanels> Create(engine::Context& context,
                                               zunder::GameSettings& settings,
                                               services::AdManager* ads, ShellGame& game);

    // Every frame.
    void Update();

    void OnButtonSettingsClicked();
    void OnButtonCloseSettingsClicked();
    void OnButtonSoundClicked();
    void OnButtonMusicClicked();
    void OnButtonTimeModeClicked();
    void OnButtonVibraClicked();
    void OnButtonHelpClicked();
    void OnRateButtonClicked();
    void OnRatingOkButtonClicked();
    static constexpr const char* TIME_MODE_DEALS_ANEW =
        "Time mode changed: your paused level starts anew";
    void OnRatingLaterButtonClicked();
    void OnRatingClosedButtonClicked();
    void OnContactUsButtonClicked();
    void OnButtonViewAdRewardClicked();

    void ShowRatingPanel();
    // Shows the blocker and the lost panel in a mode.
    void ShowLostPanel(int panelMode);
    // Hides the lost panel and the blocker; the game hides its finish panel with them.
    void GamePlayCloseAllPanel();
    void ShowToast(std::string message, double delay);
    // A gain rising from `offset` off the element it adds to, in front of every panel;
    // `args` fill in the text's "{0}"... once it is translated.
    void ShowGain(const engine::Node& from, engine::Vec2 offset, std::string text,
                  std::vector<std::string> args = {});
    // Makes the shell's panels known to the stack: "home", the touch blocker (a backdrop),
    // "settings", "rating", "lost", "help", "addReward", "imageSets" and the front-most
    // "toast".
    void AddPanelsTo(PanelStack& stack) const;

    PanelHomeController& home() { return home_; }
    PanelSettingsController& settingsPanel() { return settingsPanel_; }
    PanelHelpController& help() { return help_; }
    PanelRatingController& rating() { return rating_; }
    PanelLostController& lost() { return lost_; }
    PanelBlockTouch& blocker() { return blocker_; }
    PanelToastController& toasts() { return toasts_; }
    PanelAddRewardController& addReward() { return addReward_; }
    PanelImageSetController& imageSets() { return imageSets_; }
    engine::Node& toastParent() { return *toastParent_; }
    const ShellSceneData& data() const { return art_.data(); }
    // The look of the shell, for panels built beside it.
    PanelArt& art() { return art_; }

    bool _openRatingFromSetting = false;

  private:
    void Click();
    // Opens `url`; when the system cannot, now or when its helper reports later, a toast
    // says `why` and shows the address to open by hand.
    void OpenOrShow(const std::string& url, const std::string& why, const std::string& address);
    // The rating panel goes; the next level follows, or the settings come back.
    void CloseRating();
    void Bind(const engine::NodeRef& button, std::function<void()> handler);
    void BindButtons();

    PanelArt art_;
    PanelServices services_;
    zunder::GameSettings& settings_;
    ShellGame& game_;
    // In the order they stand on the canvas, back to front.
    PanelHomeController home_;
    PanelBlockTouch blocker_;
    PanelSettingsController settingsPanel_;
    PanelRatingController rating_;
    PanelLostController lost_;
    PanelHelpController help_;
    PanelAddRewardController addReward_;
    PanelImageSetController imageSets_;
    engine::NodeRef toastParent_;
    PanelToastController toasts_;
    LayoutSet gainLook_;
};

}  // namespace ui
