#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"

namespace engine {

enum class Ease { Linear, OutBack, InBack, OutSine, InSine, OutQuad, InOutBack };

// The eased progress of `t` (0..1); back curves overshoot below 0 or above 1.
float Eased(Ease ease, float t);

struct TweenOptions {
    // Start again from the starting value every time the end is reached, until
    // killed; the completion callback is then never called.
    bool repeat = false;
    // Seconds before the first step.
    double delay = 0;
};

namespace detail {
struct TweenEntry;
}

// Names one running tween. Holding a handle does not keep the tween alive.
class TweenHandle {
  public:
    TweenHandle() = default;
    // Stops the tween where it is, without its completion callback. Safe from
    // inside any callback and on a tween that has already ended.
    void Kill();
    bool Active() const;

  private:
    friend class Tweens;
    explicit TweenHandle(std::weak_ptr<detail::TweenEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<detail::TweenEntry> entry_;
};

// Value animations on real time. Each Step passes the new value to the step
// callback; the last step of a tween passes exactly its end value and then
// calls the completion callback. The value depends only on the total time
// stepped, never on how it was split into frames. A tween started during Step
// (from a callback) takes its first step on the next Step. A tween whose owner
// has been destroyed is dropped without another callback.
class Tweens {
  public:
    Tweens();
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    TweenHandle Float(const Owner& owner, float from, float to, double seconds, Ease ease,
                      std::function<void(float)> onStep, std::function<void()> onDone = {},
                      TweenOptions options = {});
    TweenHandle Vector(const Owner& owner, Vec3 from, Vec3 to, double seconds, Ease ease,
                       std::function<void(Vec3)> onStep, std::function<void()> onDone = {},
                       TweenOptions options = {});

    // Called once per frame; a call from inside a callback is ignored.
    void Step(double realDeltaSeconds);
    void KillAll(const Owner& owner);
    // Whether any tween is still running, so the renderer knows the screen moves.
    bool Active() const;
    // Whether every running tween repeats endlessly (a pulse, a bob): none is on its way
    // to an end.
    bool OnlyRepeating() const;

  private:
    TweenHandle Add(const Owner& owner, double seconds, std::function<void(float)> apply,
                    std::function<void()> onDone, TweenOptions options);

    std::vector<std::shared_ptr<detail::TweenEntry>> tweens_;
    bool stepping_ = false;
};

}  // namespace engine
