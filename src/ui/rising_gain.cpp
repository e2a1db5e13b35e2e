#include "ui/rising_gain.h"

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/text/translation.h"
#include "engine/time/tweens.h"
#include "engine/ui/canvas.h"
#include "engine/ui/elements.h"
#include "ui/layout_builder.h"
#include "ui/panel_art.h"

namespace ui {

engine::Node& RisingGain::Show(PanelArt& art, const LayoutSet& look, engine::Tweens& tweens,
                               engine::Node& layer, const engine::Node& from, engine::Vec2 offset,
                               std::string text, std::vector<std::string> args) {
    const engine::Vec2 target = engine::Canvas::PivotInCanvas(from);
    const engine::Vec2 origin = engine::Canvas::PivotInCanvas(layer);
    const engine::Vec2 at{target.x - origin.x + offset.x, target.y - origin.y + offset.y};
    // The look of the panels' green buttons: the gain is good news.
    LayoutBuilder builder(art);
    engine::Node& pill = builder.Build(layer, look, "risingGain");
    engine::Label& label =
        *LayoutBuilder::Require(pill, "Text", "rising gain", LayoutBuilder::Need::Label)->label();
    // As wide as its text and the air the layout gives it.
    const engine::Vec2 air = pill.rect()->sizeDelta();
    const float width = art.TextWidth(engine::Format(engine::Tr(text), args), label.fontSize());
    pill.rect()->SetAnchoredPosition(at);
    pill.rect()->SetSizeDelta({width + air.x, air.y});
    label.SetText(std::move(text), std::move(args));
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
