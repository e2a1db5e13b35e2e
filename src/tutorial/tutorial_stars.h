#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"

namespace engine {
class Context;
class Node;
}  // namespace engine

namespace zunder {

// The stars of a tutorial match: they pop up where the path stepped and fade where they
// stand, never flying to a counter, so the tutorial counts none.
class TutorialStars : public engine::Owner {
  public:
    // The star sprite's height in world units at scale 1.
    static constexpr float kStarSpriteHeight = 0.72f;
    static constexpr float kDisplayDuration = 0.3f;
    static constexpr float kVisibleDuration = 0.3f;
    static constexpr float kFadeDuration = 0.25f;

    TutorialStars(engine::Context& context, const engine::Node* starTemplate)
        : context_(context), template_(starTemplate) {}

    // One star at each point, starHeight world units tall, all at once.
    void DisplayWithoutMoving(const std::vector<engine::Vec3>& points, float starHeight);
    // Stars still on screen.
    int Shown() const { return shown_; }

  private:
    engine::Context& context_;
    const engine::Node* template_;
    int shown_ = 0;
};

}  // namespace zunder
