#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_changes.h"

namespace engine {

enum class TextAlign { Left, Center, Right };

// How a label's text was last fitted into its box: at its own size, smaller (down to a
// floor), broken into lines, or, when even that is too big, squeezed (fits is false).
struct LabelFit {
    float scale = 1;  // of the label's font size
    bool wrapped = false;
    bool fits = true;
};

// One line of text drawn inside its element's rectangle, vertically centred.
// Labels let taps through unless told otherwise.
class Label {
  public:
    // The text as shown: in the player's language when it is one the catalogues know.
    const std::string& text() const;
    // The text as it was given, in English for the game's own texts.
    const std::string& sourceText() const { return text_; }
    void SetText(std::string text) {
        SceneChanges::Assign(text_, std::move(text));
        SceneChanges::Assign(args_, std::vector<std::string>{});
        SceneChanges::Assign(other_, std::string());
        SceneChanges::Assign(argsTranslate_, false);
    }
    // A text whose "{0}", "{1}"... are filled in after it is translated, so that it follows
    // a change of language too.
    void SetText(std::string pattern, std::vector<std::string> args) {
        SceneChanges::Assign(text_, std::move(pattern));
        SceneChanges::Assign(args_, std::move(args));
        SceneChanges::Assign(other_, std::string());
        SceneChanges::Assign(argsTranslate_, false);
    }
    // A text joined from texts of the game's own: each part is translated when shown too.
    void SetJoinedText(std::string pattern, std::vector<std::string> parts) {
        SetText(std::move(pattern), std::move(parts));
        SceneChanges::Assign(argsTranslate_, true);
    }
    // A text that counts something: English's singular and plural, the form the language
    // uses for count chosen when shown; "{0}" is the count as the language writes numbers.
    void SetPluralText(std::string one, std::string other, long long count) {
        SceneChanges::Assign(text_, std::move(one));
        SceneChanges::Assign(other_, std::move(other));
        SceneChanges::Assign(count_, count);
        SceneChanges::Assign(args_, std::vector<std::string>{});
        SceneChanges::Assign(argsTranslate_, false);
    }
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

    // Set by the render pass each time it draws the label.
    const LabelFit& fit() const { return fit_; }
    void SetFit(const LabelFit& fit) const { fit_ = fit; }

  private:
    std::string text_;
    std::vector<std::string> args_;
    std::string other_;  // a counting text's English plural; empty for others
    long long count_ = 0;
    bool argsTranslate_ = false;  // the arguments are texts to translate as well
    mutable bool shownArgsTranslate_ = false;
    mutable long long shownCount_ = 0;
    mutable std::string shown_;
    mutable std::string shownFrom_;
    mutable std::vector<std::string> shownArgs_;
    mutable unsigned shownGeneration_ = 0;
    mutable LabelFit fit_;
    float fontSize_ = 36;
    Color color_;
    Color outline_{0, 0, 0, 0};
    TextAlign align_ = TextAlign::Center;
    bool wrap_ = false;
    bool raycastTarget_ = false;
};

}  // namespace engine
