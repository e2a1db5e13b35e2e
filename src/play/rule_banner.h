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

    RuleBanner(engine::Context& context, engine::NodeRef banner, engine::NodeRef badge,
               Pictures pictures);

    // A level with this rule begins (dealt or restored); the banner's sequence belongs to
    // the level's scope.
    void Show(int rule, const engine::Owner& scope);
    // The level is left: banner and badge go.
    void Hide();
    bool BannerShown() const;
    engine::Node* BannerNode() const;

  private:
    engine::Task AsyncShow();

    engine::Context& context_;
    engine::NodeRef banner_;
    engine::NodeRef badge_;
    Pictures pictures_;
};

}  // namespace zunder
