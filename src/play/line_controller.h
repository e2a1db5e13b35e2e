#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"
#include "engine/time/tweens.h"

namespace zunder {

// The connecting line of a match: it swells from initWidth to targetWidth with an
// overshoot, stays for visibleDuration and then hides. It keeps the colours of its node.
class LineController : public engine::Behaviour {
  public:
    LineController(engine::Tweens& tweens, engine::Scheduler& scheduler)
        : tweens_(tweens), scheduler_(scheduler) {}

    float initWidth = 0;
    float targetWidth = 0.12f;
    float animateDuration = 0.25f;  // seconds at rate 1
    float visibleDuration = 0.2f;   // seconds after the animation
    float currentWidth = 0;

    // Shows the line through the points; a line still on screen starts over.
    void Display(std::vector<engine::Vec3> positions, float animateDurationRate);
    // The same in another colour (a forbidden route in red), and in the line's own colours
    // again after one.
    void DisplayWithColor(std::vector<engine::Vec3> positions, engine::Color color,
                          float animateDurationRate);
    void DisplayWithOriginColor(std::vector<engine::Vec3> positions, float animateDurationRate);

  private:
    void SetWidth(float width);
    engine::Task AsyncHide();

    engine::Tweens& tweens_;
    engine::Scheduler& scheduler_;
    engine::TweenHandle widthTween_;
    engine::TaskHandle hide_;
    // The line's own colours while another one is shown.
    std::optional<std::pair<engine::Color, engine::Color>> originColors_;
};

}  // namespace zunder
