#pragma once

#include <functional>
#include <string>

#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"

namespace engine {
class Node;
class Tweens;
}  // namespace engine

namespace services {
class AdManager;
}

namespace ui {

class PanelArt;

// The panel of a lost level: why it was lost, Replay and Home, and the offer to go on
// for a rewarded video (more time, or the bomb cleared).
class PanelLostController {
  public:
    static constexpr int PANEL_MODE_LOSED_TIME = 1001;
    static constexpr int PANEL_MODE_LOSED_BOMB = 1003;
    static constexpr const char* LOSE_TIME_TITLE = engine::TextId("Time is up!");
    static constexpr const char* LOSE_BOMB_TITLE = engine::TextId("BOOM!");
    static constexpr const char* LOSE_TIME_PROMO =
        engine::TextId("Get extra 100 seconds and continue.");
    static constexpr const char* LOSE_BOMB_PROMO = engine::TextId("Remove boom and continue.");
    static constexpr const char* LOSE_TIME_THUMB = "UI/ic_timer";
    static constexpr const char* LOSE_BOMB_THUMB = "UI/ic_defuse";
    static constexpr const char* AD_NOT_AVAILABLE = engine::TextId("AD NOT AVAILABLE!!!");

    PanelLostController(PanelArt& art, engine::Node& canvas, engine::Tweens& tweens);

    // Shows the panel in a mode: its title, offer and picture, each text box as wide as
    // its text.
    void ShowLostPanel(int panelMode);
    void Hide();
    bool IsShown() const;
    int PanelMode() const { return panelMode; }

    // The continue offer. Without a video ready the toast says so and the panel stays;
    // otherwise the video plays and the outcome goes to the handler of the panel's mode.
    struct Continue {
        services::AdManager* ads = nullptr;
        std::function<void(std::string message, double delay)> showToast;
        std::function<void(bool reward)> RewardExtras100Seconds;
        std::function<void(bool reward)> RewardRemoveBomb;
    };
    void OnButtonViewAdRewardClicked(const Continue& offer);

    int panelMode = PANEL_MODE_LOSED_TIME;

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef lbTitle;
    engine::NodeRef lbPromo;
    engine::NodeRef imgThumb;
    engine::NodeRef btnViewAd;
    engine::NodeRef btnReplay;
    engine::NodeRef btnHome;

    // How far a widened text stays from either side of the card: clear of its frame.
    static constexpr float kTextMargin = 24;

  private:
    void FitWidth(engine::Node& label);

    PanelArt& art_;
    engine::Tweens& tweens_;
};

}  // namespace ui
