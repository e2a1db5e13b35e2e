#pragma once

#include "engine/core/math.h"
#include "engine/scene/node_ref.h"

namespace zunder {
struct BackgroundData;
}

namespace ui {
class PanelArt;
struct LayoutElement;
}  // namespace ui

namespace zunder {

// One background in the chooser: its thumbnail, a checkbox in the corner, and while it is
// locked a lock over the picture with an unlock-by-video button.
class BackgroundItem {
  public:
    // A cell under parent as its layout says, its centre at position; without a layout, an
    // unseen one.
    BackgroundItem(ui::PanelArt& art, engine::Node& parent, engine::Vec2 position,
                   const ui::LayoutElement* layout);

    // Shows the entry's thumbnail and its lock or checkbox.
    void SetBackground(BackgroundData& data);
    // Marks the entry chosen or not; a locked entry shows its lock instead of a checkbox.
    void UpdateCheckboxStatus(bool status);

    BackgroundData* backgroundData = nullptr;
    engine::NodeRef root;
    engine::NodeRef thumb1;
    engine::NodeRef imgCheckbox;
    engine::NodeRef button;
    engine::NodeRef btnUnlockByVideo;
    engine::NodeRef imgBlock;
    // A frame that lights up round the chosen background.
    engine::NodeRef imgFrame;

  private:
    ui::PanelArt& art_;
};

}  // namespace zunder
