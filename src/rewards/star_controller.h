#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/behaviour.h"
#include "engine/time/scheduler.h"
#include "engine/time/tweens.h"

namespace rewards {

// One star: it pops up where it was put, rests, flies to a target, pulses there and calls
// back once on arrival, then waits out of sight for its next flight. A world star moves
// in the world; a star on the canvas moves its anchored position. Both the level's
// counter and the star chest fly these.
class StarController : public engine::Behaviour {
  public:
    // The star sprite's height in world units at scale 1.
    static constexpr float STAR_HEIGHT = 0.72f;

    StarController(engine::Tweens& tweens, engine::Scheduler& scheduler);

    float displayDuration = 0.3f;
    float visibleDuration = 0.3f;
    float moveDuration = 0.3f;
    float initScale = 1;
    float targetScale = 1;
    float moveTimeAdded = 0;
    engine::Vec3 moveTarget;
    engine::Vec3 currentPosition;
    engine::Vec3 saveInitPosition;
    std::function<void()> callback;

    // Takes the node's scale and place as its resting ones; called once when the star is
    // made.
    void Init();
    // Pop up, rest, fly to targetPosition, pulse, call back.
    void Display(engine::Vec3 targetPosition, float targetSize, float moveTimeAdded,
                 std::function<void()> callback);
    // Pop up, rest and shrink away where the star stands, counting nowhere (the tutorial's
    // stars).
    void DisplayWithoutMoving(float targetSize);
    // Whether a flight is under way; such a star is not handed another one.
    bool Busy() const { return busy_; }

    // Where the star stands: its world position, or its anchored position on the canvas.
    engine::Vec3 Position() const;
    void SetPosition(engine::Vec3 position);

  private:
    void SetScale(float scale);
    void Fly();
    void Arrive();
    // Pop up, rest, then go on as asked.
    void PopUpThen(std::function<void()> then);
    // Back out of sight, ready for the next flight.
    void Idle();

    engine::Tweens& tweens_;
    engine::Scheduler& scheduler_;
    engine::TweenHandle tween_;
    engine::TaskHandle rest_;
    bool busy_ = false;
};

// The chest's burst of light: once played it hides its own object when its animation has
// run to its end.
class StarFly : public engine::Behaviour {
  public:
    explicit StarFly(engine::Tweens& tweens) : tweens_(tweens) {}

    float duration = 1.1f;

    // Shows the object and runs the animation from the start.
    void Play();
    // The animation's end event.
    void OnAnimationEnd();

  private:
    engine::Tweens& tweens_;
    engine::TweenHandle tween_;
};

}  // namespace rewards
