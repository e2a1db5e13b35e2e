#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/owner.h"
#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"

namespace engine {
class Node;
}

namespace ui {

class PanelArt;

// The refill dialog of an empty booster: the booster's icon and what it does, and two
// more for watching a rewarded video. The game says which booster it serves.
class PanelAddRewardController : public engine::Owner {
  public:
    static constexpr double GROW_SECONDS = 0.4;
    // What each booster does, in kind order from 1001 (hint) to 1004 (change image).
    static constexpr std::array<const char*, 4> InfoTexts = {
        "Reveal a connectable pair", "Rearrange the tiles", "Remove the active bomb",
        "Change the image set"};

    PanelAddRewardController(PanelArt& art, engine::Node& canvas, engine::Tweens& tweens);

    // Shows the dialog for a booster kind, offering "+number"; it grows to its size.
    void ShowAddRewardDialog(int rewardKind, int number);
    void Hide();
    bool IsShown() const;

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef lbInfo;
    engine::NodeRef lbNumber;
    engine::NodeRef imgBoosterIcon;
    std::array<std::shared_ptr<engine::Texture>, 4> boosterSprites;
    engine::NodeRef buttonWatchVideo;
    engine::NodeRef btnClose;

  private:
    engine::Tweens& tweens_;
    engine::TweenHandle grow_;
};

}  // namespace ui
