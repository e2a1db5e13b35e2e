#pragma once

#include "engine/core/math.h"
#include "ui/layout_element.h"

namespace engine {
class Context;
}

namespace ui {

// A scene's arrangement and its canvas, fitted to the window: portrait keeps the phone's
// canvas, letterboxed; landscape widens the canvas to the window, so the bars stand
// beside the board and panels keep their size in its middle.
class WindowArrangement {
  public:
    explicit WindowArrangement(engine::Vec2 portraitCanvas) : portrait_(portraitCanvas) {}

    // Takes the arrangement the window asks for now and fits the canvas to it.
    void Start(engine::Context& context);
    // Follows a resized window; true when the arrangement changed, so the scene must
    // arrange its nodes again. A portrait window of another shape keeps its canvas.
    bool Follow(engine::Context& context);

    Arrangement arrangement() const { return arrangement_; }
    bool landscape() const { return arrangement_ == Arrangement::Landscape; }

  private:
    void Fit(engine::Context& context);

    engine::Vec2 portrait_;
    Arrangement arrangement_ = Arrangement::Portrait;
    engine::Vec2 fittedWindow_;
};

}  // namespace ui
