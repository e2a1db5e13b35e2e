#pragma once

#include "engine/core/math.h"

namespace engine {

// A completed press and release, at the release position.
struct Tap {
    Vec2 window;  // window pixels, origin top-left, y down
    Vec2 canvas;  // canvas units, origin lower-left, y up
};

}  // namespace engine
