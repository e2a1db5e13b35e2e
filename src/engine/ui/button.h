#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"

namespace engine {

// Makes a canvas element pressable. A press that is released over the same
// button is a click. While held down, the element's image is tinted with
// pressedTint. Handlers bound to an owner are skipped once it died.
class Button {
  public:
    using Handler = std::function<void()>;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool on);
    bool pressed() const { return pressed_; }
    void SetPressed(bool on);
    // A cancel button (a panel's close, the level's pause) is what Escape or a
    // phone's back key presses when it is the front-most one.
    bool cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }
    Color pressedTint() const { return pressedTint_; }
    void SetPressedTint(Color tint) { pressedTint_ = tint; }

    void OnClick(Handler handler) { click_.push_back({std::move(handler), {}, false}); }
    void OnClick(const Owner& owner, Handler handler) {
        click_.push_back({std::move(handler), owner.lifetime(), true});
    }
    void OnPress(Handler handler) { press_.push_back({std::move(handler), {}, false}); }
    void OnPress(const Owner& owner, Handler handler) {
        press_.push_back({std::move(handler), owner.lifetime(), true});
    }
    void ClearHandlers() {
        click_.clear();
        press_.clear();
    }

    void Click() const { Run(click_); }
    void Press() const { Run(press_); }

  private:
    struct Entry {
        Handler handler;
        std::weak_ptr<const bool> owner;
        bool bound;
    };
    static void Run(const std::vector<Entry>& entries);

    std::vector<Entry> click_, press_;
    bool interactable_ = true;
    bool pressed_ = false;
    bool cancel_ = false;
    Color pressedTint_{0.78f, 0.78f, 0.78f, 1};
};

}  // namespace engine
