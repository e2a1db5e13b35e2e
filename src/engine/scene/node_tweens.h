#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/time/tweens.h"

namespace engine {

class Node;

// Tweens that move a node's own values on real time. Each is owned by the
// node, so it stops when the node dies; a later tween on the same value takes
// over from wherever the value is then.

// The node's world position, from where it is now to target.
TweenHandle TweenWorldPosition(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                               std::function<void()> onDone = {});
// The node's local position.
TweenHandle TweenLocalPosition(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                               std::function<void()> onDone = {});
TweenHandle TweenScale(Tweens& tweens, Node& node, Vec3 target, double seconds, Ease ease,
                       std::function<void()> onDone = {});
// A canvas element's anchored position.
TweenHandle TweenAnchoredPosition(Tweens& tweens, Node& node, Vec2 target, double seconds,
                                  Ease ease, std::function<void()> onDone = {});
// The alpha of the node's canvas group (added when missing).
TweenHandle TweenGroupAlpha(Tweens& tweens, Node& node, float target, double seconds, Ease ease,
                            std::function<void()> onDone = {});

}  // namespace engine
