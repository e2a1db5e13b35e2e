#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"

namespace engine {
class Context;
class Texture;
}  // namespace engine

namespace zunder {

// Says which shift rule a level plays by: a banner over the board with the rule's arrow and
// name while the level opens, and a small arrow badge on the level's pill for as long as
// it is played. The banner keeps nothing from the player: taps reach the board.
class RuleBanner : public engine::Owner {
  public:
    using Pictures = std::function<std::shared_ptr<engine::Texture>(std::string_view name)>;
    static constexpr double SHOW_SECONDS = 1.8;
    static constexpr double GROW_SECONDS = 0.25;

    // The rule's name, as the banner shows it; empty for no rule.
    static std::string_view RuleName(int rule);
    // The rule as the player sees it: a board shown turned a quarter anticlockwise slides
    // the model's down to the screen's right, its left to the screen's down, and so on.
    static int ScreenRule(int rule, bool turned);

    RuleBanner(engine::Context& context, engine::NodeRef banner, engine::NodeRef badge,
               Pictures pictures);

    // A level with this rule begins (dealt or restored), its board shown turned or upright;
    // the banner's sequence belongs to the level's scope.
    void Show(int rule, bool turned, const engine::Owner& scope);
    // The board's view turned or came upright: whatever shows names the screen's direction.
    void FollowBoardView(bool turned);
    // The level is left: banner and badge go.
    void Hide();
    bool BannerShown() const;
    engine::Node* BannerNode() const;

  private:
    engine::Task AsyncShow();
    // Words and arrow of the banner and the badge's arrow for the rule as now seen.
    void Dress();

    engine::Context& context_;
    engine::NodeRef banner_;
    engine::NodeRef badge_;
    Pictures pictures_;
    int rule_ = 0;
    bool turned_ = false;
};

}  // namespace zunder
