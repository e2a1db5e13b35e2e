#pragma once

#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"

namespace engine {
class Node;
}

namespace ui {
class PanelArt;
}

namespace zunder {

// The panel after the last level has been won: it congratulates the player and starts
// the levels over from the first.
class PanelGrandFinishedController {
  public:
    static constexpr double GROW_SECONDS = 0.4;

    PanelGrandFinishedController(ui::PanelArt& art, engine::Node& canvas, engine::Tweens& tweens);

    // Shows the panel at scale 0, in front of the blocker.
    void Show();
    void Hide();
    bool IsShown() const;
    // Grows the panel from scale 0 to its full size.
    void ShowFinishedDialog();

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef btnNext;

  private:
    engine::Tweens& tweens_;
    engine::TweenHandle grow_;
};

}  // namespace zunder
