#pragma once

#include "engine/core/math.h"

namespace zunder {

// How every sprite the game makes from a texture is cut and sized: the whole
// texture, pivot at the centre, 100 texture pixels per world unit, a 1-pixel
// extrusion and a full-rectangle mesh.
struct SpriteSizing {
    static constexpr float kPixelsPerUnit = 100.0f;
    static constexpr int kExtrude = 1;

    engine::Rect rect;               // in texture pixels, from (0, 0)
    engine::Vec2 pivot{0.5f, 0.5f};  // fraction of the rectangle
    engine::Vec2 worldSize;          // width and height in world units

    static SpriteSizing ForTexture(int width, int height);
};

}  // namespace zunder
