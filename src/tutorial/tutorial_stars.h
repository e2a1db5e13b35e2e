#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

namespace rewards {
class StarController;
}

namespace zunder {

// The stars of a tutorial match: the game's own stars, popping up where the path stepped
// and shrinking away where they stand, never flying to a counter, so the tutorial counts
// none. They come from a pool that grows when every star is showing.
class TutorialStars : public engine::Owner {
  public:
    TutorialStars(engine::Context& context, const engine::Node* starTemplate)
        : context_(context), template_(starTemplate) {}

    // One star at each point, starHeight world units tall, all at once.
    void DisplayWithoutMoving(const std::vector<engine::Vec3>& points, float starHeight);
    // Stars now showing.
    int Shown() const;

  private:
    rewards::StarController& TakeStar();

    engine::Context& context_;
    const engine::Node* template_;
    engine::NodeRef pool_;
};

}  // namespace zunder
