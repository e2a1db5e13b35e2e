#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"

namespace ui {

// A booster button: its picture, the count badge's text and a glow behind it that pulses
// while the button is being pointed out. Disabled, it ignores taps and shows grey.
class UIButton : public engine::Owner {
  public:
    explicit UIButton(engine::Tweens& tweens) : tweens_(tweens) {}

    // The badge text of a booster stock: the count, or "+" when none is left to spend.
    static std::string StockTitle(int stock);

    void UpdateTitle(std::string text);
    void DisableUIButton();
    void EnableUIButton();
    bool Enabled() const;
    // Starts the glow's pulse from the button's own scale; a pulse already running is
    // replaced, never doubled.
    void HighlightAnimation();
    void StopHighlightAnimation();
    bool Highlighted() const { return pulse_.Active(); }
    const std::string& Title() const;

    void Show(bool shown);
    bool Shown() const;

    // The element that carries the button and its glow (place and visibility), the
    // button element (its image takes the taps), its icon, the badge label and the glow
    // picture behind it.
    engine::NodeRef root;
    engine::NodeRef image;
    engine::NodeRef icon;
    engine::NodeRef title;
    engine::NodeRef glowImage;
    float tweenScale = 1;

  private:
    void Tint(engine::Color tint);

    engine::Tweens& tweens_;
    engine::TweenHandle pulse_;
    // The badge's own colour, which the tint multiplies.
    engine::Color titleColor_;
    bool titleColorKnown_ = false;
};

}  // namespace ui
