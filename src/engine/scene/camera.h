#pragma once

#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// Layers a camera can see; a node draws through every camera whose mask has
// its layer's bit.
constexpr int kLayerDefault = 0;
constexpr int kLayerBackground = 1;

// An orthographic camera at its node's world position, looking along +z.
// Screen points are window pixels (origin top-left, y down) inside the
// viewport that the camera draws into.
class Camera {
  public:
    float orthographicSize = 5;  // half the visible height in world units
    int depth = 0;               // lower depths draw first
    std::uint32_t cullingMask = ~0u;
    bool clear = true;
    Color clearColor{0, 0, 0, 1};

    float Aspect(const Rect& viewport) const {
        return viewport.h > 0 ? viewport.w / viewport.h : 1.f;
    }
    float PixelsPerUnit(const Rect& viewport) const {
        return orthographicSize > 0 ? viewport.h / (2 * orthographicSize) : 0.f;
    }
    // The screen point's z is the distance in front of the camera.
    Vec3 ScreenToWorld(Vec3 screen, Vec3 cameraPosition, const Rect& viewport) const;
    // The result's z is the world point's distance in front of the camera.
    Vec3 WorldToScreen(Vec3 world, Vec3 cameraPosition, const Rect& viewport) const;
};

}  // namespace engine
