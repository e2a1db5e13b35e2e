/*
 * Keeps the canvas's reference size in step with the window. Start must run first, as it picks the
 * arrangement and fits unconditionally; Follow then compares against the last fitted size.
 */
#include "ui/window_arrangement.h"

#include "engine/app/context.h"
#include "engine/scene/node.h"

namespace ui {

void WindowArrangement::Start(engine::Context& context) {
    arrangement_ = ArrangementFor(context.screen().windowSize());
    Fit(context);
}

bool WindowArrangement::Follow(engine::Context& context) {
    const engine::Vec2 window = context.screen().windowSize();
    if (window.x == fittedWindow_.x && window.y == fittedWindow_.y) return false;
    const Arrangement arrangement = ArrangementFor(window);
    // Landscape does not stop here: its canvas width depends on the window's shape, so each new
    // size refits and returns true.
    if (arrangement == arrangement_ && arrangement == Arrangement::Portrait) {
        fittedWindow_ = window;
        return false;
    }
    arrangement_ = arrangement;
    Fit(context);
    return true;
}

void WindowArrangement::Fit(engine::Context& context) {
    const engine::Vec2 window = context.screen().windowSize();
    engine::Vec2 reference = portrait_;
    // Height stays and width follows the window: a 1000x1600 canvas in a 1600x800 window becomes
    // 3200x1600. A zero-height window keeps the portrait size, avoiding a division by zero.
    if (landscape() && window.y > 0) reference = {portrait_.y * window.x / window.y, portrait_.y};
    context.screen().SetReferenceSize(reference);
    if (engine::RectTransform* rect = context.tree().canvas().rect()) rect->SetSizeDelta(reference);
    fittedWindow_ = window;
}

}  // namespace ui
