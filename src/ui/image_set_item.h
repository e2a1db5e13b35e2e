#pragma once

#include <array>
#include <memory>

#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"

namespace zunder {
struct TexturePack;
}

namespace ui {

class PanelArt;
struct LayoutElement;

// One picture set in the chooser: five sample pictures, the set's switch, and a lock
// with an unlock-by-video button while the set is locked.
class ImageSetItem {
  public:
    // A row under parent as its layout says, its centre y above the parent's; without a
    // layout, an unseen one.
    ImageSetItem(PanelArt& art, engine::Node& parent, float y, const LayoutElement* layout);

    void SetTexturePack(zunder::TexturePack& pack);
    // The switch shows the other picture.
    void OnTexturePackSwitch();
    void UpdateSwitchStatus(bool status);
    void EnableImageSet();
    void DisableImageSet();
    // The set is unlocked: the lock goes and the switch shows off.
    void OnUnlockedByVideo();
    // What the row offers: in the game a row is chosen, the set in use marked and no switch;
    // in the settings the switch says whether new deals may draw the set.
    void ShowMode(bool gameMode, bool current);

    zunder::TexturePack* texturePack = nullptr;
    engine::NodeRef root;
    std::array<engine::NodeRef, 5> thumbs;
    engine::NodeRef lbTitle;
    engine::NodeRef imgSwitch;
    engine::NodeRef imgCurrent;
    engine::NodeRef button;
    engine::NodeRef imgBlock;
    engine::NodeRef btnUnlockByVideo;
    bool switchEnable = false;
    bool imageSetEnable = false;

  private:
    PanelArt& art_;
};

}  // namespace ui
