#include "ui/panel_toast_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "engine/time/scheduler.h"
#include "engine/ui/canvas.h"
#include "ui/layout_builder.h"
#include "ui/panel_art.h"

namespace ui {

namespace {

constexpr std::string_view kToastName = PanelToastController::kToastName;

// The lowest place, counted upwards from the first, that no live toast holds. Toasts die
// in any order, so a gap can open under one that is still up.
int FreePlace(const engine::Node& parent, float firstY, float step) {
    std::vector<int> taken;
    for (const auto& child : parent.children()) {
        if (child->name() != kToastName || child->destroyed()) continue;
        taken.push_back(
            static_cast<int>(std::lround((child->rect()->anchoredPosition().y - firstY) / step)));
    }
    int place = 0;
    while (std::find(taken.begin(), taken.end(), place) != taken.end()) ++place;
    return place;
}

}  // namespace

PanelToastController::PanelToastController(PanelArt& art, engine::Scheduler& scheduler)
    : art_(art), scheduler_(scheduler), shelf_(std::make_unique<engine::Node>("toastShelf")) {
    // The toast's look is data (assets/scene/layout/toast.json); the shell data's toast
    // figures are read from the same element.
    shelf_->AddRect();
    LayoutBuilder builder(art_);
    engine::Node& toast = builder.Build(*shelf_, LayoutSet::Load("toast"), kToastName);
    if (!toast.image()) toast.AddImage();
    LayoutBuilder::Require(toast, "lbToast", "toast", LayoutBuilder::Need::Label);
    template_ = toast;
}

void PanelToastController::ShowToast(engine::Node& parent, std::string message, double delay) {
    const ShellSceneData& data = art_.data();
    const float step = data.toastHeight + 16;
    // Beside a wide window's board the booster bar leaves the foot of the canvas free.
    const float firstY = ArrangementFor(engine::Canvas::SizeOf(parent)) == Arrangement::Landscape
                             ? data.toastWideY
                             : data.toastY;
    const int place = FreePlace(parent, firstY, step);
    engine::Node& toast = parent.AddChild(template_->Clone());
    toast.rect()->SetAnchoredPosition({0, firstY + static_cast<float>(place) * step});
    toast.Find("lbToast")->label()->SetText(message);
    // Until it has been fitted to its text the toast stays out of sight.
    const engine::Color clear{1, 1, 1, 0};
    toast.image()->SetColor(clear);
    toast.Find("lbToast")->label()->SetColor({data.caption.r, data.caption.g, data.caption.b, 0});

    engine::NodeRef ref(toast);
    // As wide as its longest line; a long message keeps inside the screen and its label
    // shrinks to fit.
    float textWidth = 0;
    for (std::string_view rest = message; !rest.empty();) {
        const std::string_view line = rest.substr(0, rest.find('\n'));
        textWidth = std::max(textWidth, art_.TextWidth(line, data.toastFontSize));
        rest.remove_prefix(std::min(rest.size(), line.size() + 1));
    }
    const float width = std::min(textWidth + data.toastPadding, 680.f);
    const float opacity = data.toastOpacity;
    const engine::Color caption = data.caption;
    scheduler_.Start(toast, [ref, width, opacity, caption, delay]() -> engine::Task {
        co_await engine::nextFrame();
        ref->rect()->SetSizeDelta({width, ref->rect()->sizeDelta().y});
        engine::Color color = ref->image()->color();
        color.a = opacity;
        ref->image()->SetColor(color);
        ref->Find("lbToast")->label()->SetColor(caption);
        co_await engine::wait(delay);
        ref->Destroy();
    });
}

}  // namespace ui
