#include "play/line_controller.h"

#include "engine/scene/node.h"

namespace zunder {

void LineController::SetWidth(float width) {
    currentWidth = width;
    if (engine::LineRenderer* line = node().line()) line->SetWidths(width, width);
}

void LineController::Display(std::vector<engine::Vec3> positions, float animateDurationRate) {
    widthTween_.Kill();
    hide_.Stop();
    node().SetActive(true);
    if (engine::LineRenderer* line = node().line()) line->SetPoints(std::move(positions));
    SetWidth(initWidth);
    widthTween_ = tweens_.Float(
        *this, initWidth, targetWidth, animateDuration * animateDurationRate, engine::Ease::OutBack,
        [this](float width) { SetWidth(width); },
        [this] { hide_ = scheduler_.Start(*this, AsyncHide()); });
}

engine::Task LineController::AsyncHide() {
    co_await engine::wait(visibleDuration);
    SetWidth(initWidth);
    node().SetActive(false);
}

}  // namespace zunder
