#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace engine {

// The window and the part of it the game draws into: the largest rectangle of
// the canvas's aspect, centred, with bars on the other axis (letterbox).
// Window pixels have their origin top-left, y down. On a high-density display
// the picture has more pixels than the window has points: input, layout and
// the state dump stay in window pixels, and drawing goes through InPixels().
class Screen {
  public:
    Screen(Vec2 windowSize = {720, 1280}, Vec2 referenceSize = {720, 1280})
        : reference_(referenceSize) {
        SetWindowSize(windowSize);
    }

    void SetWindowSize(Vec2 size) {
        window_ = size;
        const float s = std::min(size.x / reference_.x, size.y / reference_.y);
        const float w = reference_.x * s, h = reference_.y * s;
        viewport_ = {(size.x - w) / 2, (size.y - h) / 2, w, h};
        scale_ = s;
    }
    // The canvas's own size; a game that lays a wide window out otherwise widens it.
    void SetReferenceSize(Vec2 size) {
        reference_ = size;
        SetWindowSize(window_);
    }
    Vec2 windowSize() const { return window_; }
    Vec2 referenceSize() const { return reference_; }
    const Rect& viewport() const { return viewport_; }
    // Window pixels per canvas unit.
    float scale() const { return scale_; }
    // Picture pixels per window pixel (2 on a typical HiDPI screen).
    float pixelDensity() const { return density_; }
    void SetPixelDensity(float density) { density_ = density > 0 ? density : 1; }
    // The window's size and its picture's, from which the density follows.
    void SetSizes(Vec2 window, Vec2 pixels) {
        SetWindowSize(window);
        SetPixelDensity(window.x > 0 ? pixels.x / window.x : 1);
    }
    // The same screen measured in picture pixels, for drawing.
    Screen InPixels() const {
        Screen s({window_.x * density_, window_.y * density_}, reference_);
        s.fullscreen_ = fullscreen_;
        return s;
    }
    // The window covers the whole display (F11, Alt+Enter).
    bool fullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on) { fullscreen_ = on; }

    // Canvas units have their origin at the canvas's lower-left corner, y up.
    Vec2 CanvasToWindow(Vec2 canvas) const {
        return {viewport_.x + canvas.x * scale_, viewport_.y + viewport_.h - canvas.y * scale_};
    }
    Vec2 WindowToCanvas(Vec2 window) const {
        if (scale_ == 0) return {};
        return {(window.x - viewport_.x) / scale_, (viewport_.y + viewport_.h - window.y) / scale_};
    }

  private:
    Vec2 window_, reference_;
    Rect viewport_;
    float scale_ = 1;
    float density_ = 1;
    bool fullscreen_ = false;
};

}  // namespace engine
