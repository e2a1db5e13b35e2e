#pragma once

#include <string>

#include "engine/core/math.h"

// Box checks shared by the layout tests.
namespace layout_checks {

inline bool InsideOf(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.01f;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// Boxes that only touch at an edge do not overlap.
inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    constexpr float kSlack = 0.01f;
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h &&
           b.y + kSlack < a.y + a.h;
}

inline std::string RectText(const engine::Rect& r) {
    return "(" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
           " x " + std::to_string(r.h) + ")";
}

}  // namespace layout_checks
