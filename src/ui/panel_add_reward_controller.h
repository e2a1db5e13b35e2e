#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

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
    // One per booster, in the booster table's order.
    std::vector<std::shared_ptr<engine::Texture>> boosterSprites;
    engine::NodeRef buttonWatchVideo;
    engine::NodeRef btnClose;

  private:
    engine::Tweens& tweens_;
    engine::TweenHandle grow_;
};

}  // namespace ui
