#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

// A rectangle of whole output pixels; empty when w or h is 0 or less.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    long long area() const { return empty() ? 0 : static_cast<long long>(w) * h; }
    bool operator==(const PixelRect&) const = default;
};
PixelRect Intersect(const PixelRect& a, const PixelRect& b);
PixelRect Union(const PixelRect& a, const PixelRect& b);
bool Contains(const PixelRect& outer, const PixelRect& inner);

struct DrawVertex {
    float x, y;
    std::uint32_t rgba;
    bool operator==(const DrawVertex&) const = default;
};

// One drawing operation of a frame, kept so the next frame can be compared with it.
struct DrawCommand {
    enum class Kind : std::uint8_t { Fill, Copy, Triangles };
    Kind kind = Kind::Fill;
    bool blend = false;
    // Draws the same pixels wherever a clip cuts it (plain fills and unscaled copies);
    // a scaled or turned copy samples differently when cut, so it is redrawn whole.
    bool exact = true;
    PixelRect clip;
    // The pixels it may touch, inside the clip.
    PixelRect bounds;
    float x = 0, y = 0, w = 0, h = 0;  // fill rectangle or copy destination
    float degrees = 0;
    // A copy turned about (pivotX, pivotY), from the destination's corner; otherwise
    // about its centre.
    bool turnAboutPivot = false;
    float pivotX = 0, pivotY = 0;
    std::uint32_t rgba = 0;  // fill colour or copy tint
    // What a copy's pixels are: the same values mean the same pixels.
    std::uint64_t content = 0;
    std::uint32_t contentTint = 0;
    int contentW = 0, contentH = 0;
    std::uint32_t firstVertex = 0, vertexCount = 0;
    void* texture = nullptr;  // the renderer's texture a copy draws from (not compared)
};

// The operations of one frame in drawing order.
class DrawList {
  public:
    std::vector<DrawCommand> commands;
    std::vector<DrawVertex> vertices;

    void Clear() {
        commands.clear();
        vertices.clear();
    }
    std::size_t size() const { return commands.size(); }
    // Whether command i of this list draws what command j of the other does; loosely, the
    // same picture at the same place and tint, whether from a resized copy or not.
    bool Same(std::size_t i, const DrawList& other, std::size_t j, bool loosely = false) const;
    // How many commands from the start the two lists share, up to limit.
    std::size_t CommonPrefix(const DrawList& other, std::size_t limit) const;
    // Pixels blended by commands [from, to), a measure of what drawing them costs.
    long long BlendedArea(std::size_t from, std::size_t to) const;
};

// The pixels where a frame drawn from `now` can differ from one drawn from `before`:
// every command that changed, came or went, grown until it cuts no inexact command of
// `now`. Redrawing only there, over the picture of `before`, gives `now`'s picture.
PixelRect Damage(const DrawList& before, const DrawList& now);

}  // namespace engine
