#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/scene/scene_changes.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// One line of text drawn inside its element's rectangle, vertically centred.
// Labels let taps through unless told otherwise.
class Label {
  public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) {
        if (text == text_) return;
        text_ = std::move(text);
        SceneChanges::Mark();
    }
    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size) {
        fontSize_ = size;
        SceneChanges::Mark();
    }
    Color color() const { return color_; }
    void SetColor(Color color) {
        color_ = color;
        SceneChanges::Mark();
    }
    TextAlign align() const { return align_; }
    void SetAlign(TextAlign align) {
        align_ = align;
        SceneChanges::Mark();
    }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  private:
    std::string text_;
    float fontSize_ = 36;
    Color color_;
    TextAlign align_ = TextAlign::Center;
    bool raycastTarget_ = false;
};

}  // namespace engine
