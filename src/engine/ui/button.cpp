#include "engine/ui/button.h"

#include "engine/scene/scene_changes.h"

namespace engine {

void Button::SetInteractable(bool on) {
    interactable_ = on;
    if (!on) pressed_ = false;
    SceneChanges::Mark();
}

void Button::SetPressed(bool on) {
    if (pressed_ == on) return;
    pressed_ = on;
    SceneChanges::Mark();
}

void Button::Run(const std::vector<Entry>& entries) {
    // A handler may add handlers or destroy the button's node; run a copy.
    const auto copy = entries;
    for (const auto& e : copy)
        if (e.handler && (!e.bound || !e.owner.expired())) e.handler();
}

}  // namespace engine
