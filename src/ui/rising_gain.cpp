#include "ui/rising_gain.h"

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/text/translation.h"
#include "engine/time/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/elements.h"
#include "ui/panel_art.h"

namespace ui {

namespace {

constexpr float kFontSize = 36;
constexpr float kHeight = 66;
constexpr float kPadding = 48;

}  // namespace

engine::Node& RisingGain::Show(PanelArt& art, engine::Tweens& tweens, engine::Node& layer,
                               const engine::Node& from, engine::Vec2 offset, std::string text,
                               std::vector<std::string> args) {
    const engine::Vec2 target = engine::Canvas::PivotInCanvas(from);
    const engine::Vec2 origin = engine::Canvas::PivotInCanvas(layer);
    const engine::Vec2 at{target.x - origin.x + offset.x, target.y - origin.y + offset.y};
    const float width = art.TextWidth(engine::Format(engine::Tr(text), args), kFontSize) + kPadding;
    // The look of the panels' green buttons: the gain is good news.
    engine::Node& pill =
        engine::AddImageElement(layer, "risingGain", at, {width, kHeight}, {1, 1, 1, 1});
    pill.image()->SetTexture(art.Picture("UI/btn_green"));
    pill.image()->SetRaycastTarget(false);
    engine::Label& label =
        *art.Text(pill, "Text", {0, 3}, {width, kHeight}, "", kFontSize, art.data().caption)
             .label();
    label.SetText(std::move(text), std::move(args));
    label.SetOutline(PanelArt::ToneOf("UI/btn_green"));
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
