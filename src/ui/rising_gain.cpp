#include "ui/rising_gain.h"

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/time/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/elements.h"
#include "ui/panel_art.h"

namespace ui {

namespace {

constexpr float kFontSize = 38;
constexpr float kHeight = 60;
constexpr float kPadding = 36;
constexpr engine::Color kGain{0.12f, 0.55f, 0.2f, 1};
constexpr engine::Color kPill{1.0f, 0.98f, 0.94f, 0.96f};

}  // namespace

engine::Node& RisingGain::Show(PanelArt& art, engine::Tweens& tweens, engine::Node& layer,
                               const engine::Node& from, std::string text) {
    const engine::Vec2 target = engine::Canvas::PivotInCanvas(from);
    const engine::Vec2 origin = engine::Canvas::PivotInCanvas(layer);
    const engine::Vec2 at{target.x - origin.x, target.y - origin.y};
    const float width = PreferredTextWidth(text, kFontSize) + kPadding;
    engine::Node& pill = engine::AddImageElement(layer, "risingGain", at, {width, kHeight}, kPill);
    pill.image()->SetTexture(art.Picture("UI/counter_bg"));
    pill.image()->SetRaycastTarget(false);
    art.Text(pill, "Text", {0, 2}, {width, kHeight}, std::move(text), kFontSize, kGain);
    pill.AddCanvasGroup().SetBlocksRaycasts(false);

    engine::Node* node = &pill;
    engine::TweenAnchoredPosition(tweens, pill, {at.x, at.y + RISE}, SECONDS, engine::Ease::OutSine,
                                  [node] { node->Destroy(); });
    // It holds still for a moment, then fades over the rest of the rise.
    tweens.Float(
        pill, 1, 0, SECONDS * 0.6, engine::Ease::InSine,
        [node](float alpha) { node->canvasGroup()->SetAlpha(alpha); }, {},
        engine::TweenOptions{.delay = SECONDS * 0.4});
    return pill;
}

}  // namespace ui
