#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/ui/label.h"

namespace engine {

class RenderBackend;

// How a label's text is drawn in its box: at its own size when it fits; else at the
// largest size down to a floor (kFloor of its own) at which it fits on one line; else
// broken into lines at that or a smaller size; and when nothing fits at the floor, at
// the floor, left for the backend to squeeze into the box, and said not to fit.
struct FittedText {
    float pixelHeight = 0;
    bool wrap = false;
    LabelFit fit;
};

class TextFitter {
  public:
    static constexpr float kFloor = 0.7f;
    // box in output pixels; wrap: the label breaks its lines anyway.
    const FittedText& Fit(RenderBackend& backend, const std::string& text, float pixelHeight,
                          Vec2 box, bool wrap);

  private:
    std::unordered_map<std::string, FittedText> fitted_;
};

}  // namespace engine
