#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "customise/background_item.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"
#include "engine/time/tweens.h"
#include "ui/layout_element.h"

namespace engine {
class Node;
}

namespace services {
class AdManager;
}

namespace ui {
class PanelArt;
}

namespace zunder {

struct BackgroundDataList;

// The background chooser, a sheet that slides up from the bottom: one thumbnail per
// background with a checkbox, locked ones with an unlock-by-video button. A tap marks the
// background chosen at once; the board shows it when the sheet closes. After any action
// exactly one background of the catalogue is chosen.
class PanelBackgroundController : public engine::Owner {
  public:
    static constexpr const char* AD_NOT_AVAILABLE = engine::TextId("AD NOT AVAILABLE!!!");
    static constexpr float SHEET_HEIGHT = 1080;
    static constexpr float HIDDEN_Y = -100 - SHEET_HEIGHT;

    struct Services {
        engine::Tweens& tweens;
        // The button-click effect, played only when sound is on.
        std::function<void()> click;
        std::function<void(std::string message, double delay)> showToast;
        // Saves the catalogue after a flag changed.
        std::function<void(const BackgroundDataList&)> save;
        // The run's rewarded videos; null in a run without them.
        services::AdManager* ads;
    };

    PanelBackgroundController(ui::PanelArt& art, engine::Node& canvas, Services services,
                              double displayDuration);

    // Puts the sheet just below the screen, so it slides in from there.
    void PlaceBelowScreen();
    // Fills the list the first time, marks the chosen background, slides in and keeps the
    // callback.
    void ShowBackgroundList(BackgroundDataList& list,
                            std::function<void(BackgroundItem*)> onItemSelected);
    void OnBackgroundSelected(BackgroundItem& item);
    void OnTryUnlockBackground(BackgroundItem& item, services::AdManager* ads);
    void OnBackgroundUnlocked(bool success);
    void OnButtonCloseClicked();

    bool IsShown() const;
    const std::vector<std::unique_ptr<BackgroundItem>>& items() const { return items_; }

    engine::NodeRef panel;
    // Called once when the panel has gone, then forgotten (the settings panel it was
    // opened from comes back).
    std::function<void()> onHidden;
    engine::NodeRef sheet;
    engine::NodeRef panelContent;
    engine::NodeRef btnClose;
    double displayDuration;
    float currentPositionY = HIDDEN_Y;
    BackgroundDataList* backgroundDataList = nullptr;
    std::function<void(BackgroundItem*)> onItemSelected;
    BackgroundItem* selectedBackgroundItem = nullptr;
    BackgroundItem* workingImageSetObject = nullptr;

  private:
    void SlideTo(float target, std::function<void()> onDone);
    bool Holds(const BackgroundItem* item) const;
    void Save();

    ui::PanelArt& art_;
    ui::LayoutSet layouts_;
    engine::NodeRef list_;
    Services services_;
    std::vector<std::unique_ptr<BackgroundItem>> items_;
    engine::TweenHandle slide_;
};

}  // namespace zunder
