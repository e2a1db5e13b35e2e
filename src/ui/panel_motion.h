#pragma once

#include "engine/time/tweens.h"

namespace engine {
class Node;
}

namespace ui {

// A card that appears springs from slightly small to its size, so a dialog is seen to
// open rather than blink in.
engine::TweenHandle PopIn(engine::Tweens& tweens, engine::Node& card);

}  // namespace ui
