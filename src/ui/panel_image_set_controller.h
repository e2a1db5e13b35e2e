#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"
#include "engine/time/tweens.h"
#include "ui/image_set_item.h"
#include "ui/layout_element.h"

namespace engine {
class Node;
class Scheduler;
}  // namespace engine

namespace services {
class AdManager;
}

namespace zunder {
struct TexturePackDataList;
}

namespace ui {

class PanelArt;

// The picture-set chooser, a sheet that slides up from the bottom. Opened from the
// settings it switches sets on and off for new games; opened by the change-image booster
// it marks the set in use and hands the chosen set to the game. Locked sets unlock for a
// rewarded video in both.
class PanelImageSetController : public engine::Owner {
  public:
    static constexpr const char* LAST_SET_ON = engine::TextId("KEEP AT LEAST ONE TILE SET ON");
    static constexpr const char* AD_NOT_AVAILABLE = engine::TextId("AD NOT AVAILABLE!!!");
    static constexpr float SHEET_HEIGHT = 1080;

    struct Services {
        engine::Tweens& tweens;
        engine::Scheduler& scheduler;
        // The button-click effect, played only when sound is on.
        std::function<void()> click;
        std::function<void(std::string message, double delay)> showToast;
        // Saves the catalogue after a flag changed.
        std::function<void(const zunder::TexturePackDataList&)> save;
        // The run's rewarded videos; null in a run without them.
        services::AdManager* ads;
    };

    PanelImageSetController(PanelArt& art, engine::Node& canvas, Services services,
                            double displayDuration);

    // Fills the list the first time; in settings mode each set shows its switch (its
    // Enable), in game mode the set in use its mark and no switch; slides in and keeps the
    // callback.
    void ShowImageSets(zunder::TexturePackDataList& list, int currentTextureIndex,
                       std::function<void(int packIndex)> onItemSelected);
    void OnTexturePackSelected(ImageSetItem& go);
    void OnTryToUnlockTexturePackByVideo(ImageSetItem& go, services::AdManager* ads);
    void OnTexturePackUnlocked(bool success);
    void OnButtonCloseClicked();
    // Places the sheet out of sight at once and hides it.
    void HideAtOnce();

    bool IsShown() const;
    bool GameMode() const { return static_cast<bool>(onItemSelected); }
    std::vector<std::unique_ptr<ImageSetItem>>& items() { return items_; }

    engine::NodeRef panel;
    // Called once when the panel has gone, then forgotten (the settings panel it was
    // opened from comes back).
    std::function<void()> onHidden;
    engine::NodeRef sheet;
    engine::NodeRef panelContent;
    engine::NodeRef btnClose;
    double displayDuration;
    float currentPositionY = 0;
    zunder::TexturePackDataList* texturePackDataList = nullptr;
    std::function<void(int packIndex)> onItemSelected;
    ImageSetItem* workingImageSetObject = nullptr;

  private:
    void SlideTo(float target, std::function<void()> onDone);
    void SlideOut();
    int IndexOf(const ImageSetItem& item) const;
    // Whether any other set than `pack` would still be drawn for a new game.
    bool AnotherSetDrawable(const ImageSetItem& item) const;

    PanelArt& art_;
    LayoutSet layouts_;
    engine::NodeRef list_;
    Services services_;
    std::vector<std::unique_ptr<ImageSetItem>> items_;
    engine::TweenHandle slide_;
    // Counts chooser openings, so a callback cleared late belongs to its own opening.
    int opening_ = 0;
    // The sheet is sliding out: taps on it are for no opening.
    bool closing_ = false;
};

}  // namespace ui
