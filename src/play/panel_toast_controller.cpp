/*
 * Makes a message box from a template node, sizes it to its text and removes it after a delay.
 * ShowToast does the building and measuring, then hands the node to the coroutine AsyncShowToast,
 * which reveals the backdrop and ends the toast. No toast is remembered in the controller; the
 * node pointer travels as the coroutine's argument.
 */
#include "play/panel_toast_controller.h"

#include <algorithm>

#include "engine/app/context.h"
#include "engine/time/scheduler.h"
#include "play/test_controller.h"

namespace zunder {

namespace {

// The toast's width follows its longest line, within the canvas.
float FittedWidth(const std::string& message, float fontSize) {
    // Counts bytes, so a multibyte character counts more than once; "ab\nabcd" gives 4.
    size_t longest = 0, current = 0;
    for (char c : message) {
        current = c == '\n' ? 0 : current + 1;
        longest = std::max(longest, current);
    }
    // 20 characters at font size 30 give 20 * 30 * 0.55 + 60 = 390.
    return std::clamp(static_cast<float>(longest) * fontSize * 0.55f + 60, 200.f, 680.f);
}

}  // namespace

void PanelToastController::ShowToast(std::string message, double delay) {
    engine::Node* parent = c_.nodes.panelToastParent.get();
    if (!parent || !c_.nodes.toastTemplate) return;
    engine::Node& toast = c_.context.tree().Instantiate(*c_.nodes.toastTemplate, *parent);
    toast.SetActive(true);
    if (engine::Node* label = toast.Find("lbToast")) {
        label->label()->SetText(message);
        // Two lines at font size 30 make a height of 2 * 30 * 1.3 + 40 = 118.
        const auto lines = static_cast<float>(std::count(message.begin(), message.end(), '\n') + 1);
        const float fontSize = label->label()->fontSize();
        if (engine::RectTransform* rect = toast.rect())
            rect->SetSizeDelta({FittedWidth(message, fontSize), lines * fontSize * 1.3f + 40});
    }
    // The backdrop stays clear until the toast has its size.
    if (engine::Image* image = toast.image()) {
        engine::Color color = image->color();
        color.a = 0;
        image->SetColor(color);
    }
    c_.context.scheduler().Start(toast, AsyncShowToast(&toast, delay));
}

engine::Task PanelToastController::AsyncShowToast(engine::Node* toast, double delay) {
    co_await engine::nextFrame();
    if (engine::Image* image = toast->image()) {
        engine::Color color = image->color();
        color.a = 0.8f;
        image->SetColor(color);
    }
    co_await engine::wait(delay);
    toast->Destroy();
}

}  // namespace zunder
