#pragma once

#include <memory>

struct SDL_Surface;

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const;
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Resizes a picture of 8-bit channels, four bytes per pixel, to width x height
// with a tent filter: bilinear when enlarging, averaging every covered pixel
// when shrinking, so small tiles keep their outlines without shimmer.
// Colours are weighted by their alpha, so transparent pixels put no dark fringe
// round a shape's edge. Null for other layouts or an empty size.
SurfacePtr ScalePicture(const SDL_Surface& source, int width, int height);

}  // namespace engine
