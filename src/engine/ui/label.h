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
    void SetText(std::string text) { SceneChanges::Assign(text_, std::move(text)); }
    float fontSize() const { return fontSize_; }  // canvas units
    void SetFontSize(float size) { SceneChanges::Assign(fontSize_, size); }
    Color color() const { return color_; }
    void SetColor(Color color) { SceneChanges::Assign(color_, color); }
    TextAlign align() const { return align_; }
    void SetAlign(TextAlign align) { SceneChanges::Assign(align_, align); }
    // Long text breaks into lines at the box's width; a newline always breaks.
    bool wrap() const { return wrap_; }
    void SetWrap(bool on) { SceneChanges::Assign(wrap_, on); }
    // A rim round every letter in this colour (none while its alpha is 0), a
    // twelfth of the letters' height wide, so light text reads on any face.
    Color outline() const { return outline_; }
    void SetOutline(Color color) { SceneChanges::Assign(outline_, color); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  private:
    std::string text_;
    float fontSize_ = 36;
    Color color_;
    Color outline_{0, 0, 0, 0};
    TextAlign align_ = TextAlign::Center;
    bool wrap_ = false;
    bool raycastTarget_ = false;
};

}  // namespace engine
