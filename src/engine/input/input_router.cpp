#include "engine/input/input_router.h"

#include <algorithm>
#include <cmath>

#include "engine/input/focus_order.h"
#include "engine/scene/node.h"
#include "engine/scene/scene_changes.h"
#include "engine/ui/canvas.h"

namespace engine {

void InputRouter::PointerDown(Vec2 window) {
    events_.push_back({Event::Down, window});
}
void InputRouter::PointerUp(Vec2 window) {
    events_.push_back({Event::Up, window});
}
void InputRouter::PointerMove(Vec2 window) {
    events_.push_back({Event::Move, window});
}
void InputRouter::PointerCancel() {
    events_.push_back({Event::Cancel, {}});
}

void InputRouter::KeyDown(Key key) {
    events_.push_back({Event::KeyPress, {}, key});
}
void InputRouter::Wheel(Vec2 window, float turns) {
    // The key is only a filler to reach the turns field; the wheel case does not read it.
    events_.push_back({Event::WheelTurn, window, Key::Back, turns});
}

void InputRouter::SetPaused(bool paused) {
    events_.push_back({paused ? Event::Pause : Event::Resume, {}});
}

void InputRouter::AddTapListener(const Owner& owner, TapListener listener) {
    taps_.push_back({std::move(listener), owner.lifetime()});
}

void InputRouter::AddPauseListener(const Owner& owner, PauseListener listener) {
    pauses_.push_back({std::move(listener), owner.lifetime()});
}

void InputRouter::AddKeyListener(const Owner& owner, KeyListener listener) {
    keys_.push_back({std::move(listener), owner.lifetime()});
}

void InputRouter::ClearListeners() {
    kept_.clear();
    lastScopeSet_ = false;
    taps_.clear();
    pauses_.clear();
    keys_.clear();
    focused_ = {};
    scope_ = {};
    lastScope_ = {};
}

bool InputRouter::Reaches(const Node& node) const {
    const Node* scope = inputScope();
    if (!scope) return true;
    for (const Node* n = &node; n; n = n->parent())
        if (n == scope) return true;
    return false;
}

Node* InputRouter::focusedButton() const {
    Node* node = focused_.get();
    return node && Canvas::Pressable(*node) && Reaches(*node) ? node : nullptr;
}

std::vector<Node*> InputRouter::ScopedButtons(Node& canvasRoot) const {
    auto buttons = Canvas::ReachableButtons(canvasRoot);
    std::erase_if(buttons, [this](const Node* b) { return !Reaches(*b); });
    return buttons;
}

std::vector<Node*> InputRouter::FocusableButtons(Node& canvasRoot) const {
    auto buttons = FocusOrder::Of(canvasRoot, inputScope(), ScopedButtons(canvasRoot));
    std::erase_if(buttons, [this](const Node* b) { return !Reaches(*b); });
    return buttons;
}

void InputRouter::Focus(Node* button) {
    focused_ = button ? NodeRef(*button) : NodeRef();
    if (button) FocusOrder::ScrollIntoView(*button);
    SceneChanges::Mark();
}

void InputRouter::FollowScope() {
    Node* scope = inputScope();
    if (lastScopeSet_ && (scope ? scope == lastScope_.get() : lastCanvas_)) return;
    if (lastScopeSet_ && focused_.get()) kept_.push_back({lastScope_, lastCanvas_, focused_});
    lastScope_ = scope ? NodeRef(*scope) : NodeRef();
    lastCanvas_ = !scope;
    lastScopeSet_ = true;
    const auto same = [scope](const Kept& k) { return scope ? k.scope.get() == scope : k.canvas; };
    const auto it = std::find_if(kept_.begin(), kept_.end(), same);
    Node* back = nullptr;
    if (it != kept_.end()) {
        back = it->focus.get();
        kept_.erase(it, kept_.end());
    }
    // Panels gone for good keep nothing.
    std::erase_if(kept_, [](const Kept& k) { return !k.canvas && !k.scope.get(); });
    if (back && !(Canvas::Pressable(*back) && Reaches(*back))) back = nullptr;
    if (back || focused_.get()) {
        focused_ = back ? NodeRef(*back) : NodeRef();
        SceneChanges::Mark();
    }
}

void InputRouter::Process(Node& canvasRoot, const Screen& screen,
                          const std::function<void(bool)>& onPause) {
    std::erase_if(taps_, [](const auto& b) { return b.owner.expired(); });
    std::erase_if(pauses_, [](const auto& b) { return b.owner.expired(); });
    std::erase_if(keys_, [](const auto& b) { return b.owner.expired(); });
    auto events = std::move(events_);
    events_.clear();
    FollowScope();
    for (const Event& e : events) {
        FollowScope();
        switch (e.kind) {
            case Event::KeyPress:
                HandleKey(canvasRoot, e.key);
                break;
            case Event::WheelTurn: {
                // Canvas units one turn of the wheel scrolls.
                constexpr float kWheelStep = 90;
                if (down_) break;
                Node* view = Canvas::ScrollViewFor(
                    Canvas::HitTest(canvasRoot, screen.WindowToCanvas(e.window)));
                if (view && Reaches(*view)) Canvas::ScrollBy(*view, {0, -e.turns * kWheelStep});
                break;
            }
            case Event::Down: {
                if (down_) break;  // a second finger while one is down
                if (focused_.get()) {
                    focused_ = {};
                    SceneChanges::Mark();
                }
                down_ = true;
                dragging_ = false;
                pressAt_ = dragAt_ = screen.WindowToCanvas(e.window);
                Node* hit = Canvas::HitTest(canvasRoot, pressAt_);
                // With a panel in front, a press anywhere else is swallowed whole.
                pressCaught_ = hit != nullptr || inputScope() != nullptr;
                if (hit && !Reaches(*hit)) hit = nullptr;
                scrollView_ = Canvas::ScrollViewFor(hit);
                Node* button = Canvas::ButtonFor(hit);
                if (button && Canvas::Pressable(*button)) {
                    pressedButton_ = button;
                    button->button()->SetPressed(true);
                    button->button()->Press();
                }
                break;
            }
            case Event::Up:
                if (down_) Release(canvasRoot, screen, e.window);
                break;
            case Event::Move:
                if (down_) Drag(screen.WindowToCanvas(e.window));
                break;
            case Event::Cancel:
                if (Node* b = pressedButton_.get()) b->button()->SetPressed(false);
                pressedButton_ = {};
                down_ = false;
                dragging_ = false;
                break;
            case Event::Pause:
            case Event::Resume: {
                const bool paused = e.kind == Event::Pause;
                if (paused == paused_) break;
                paused_ = paused;
                if (onPause) onPause(paused);
                const auto listeners = pauses_;
                for (const auto& l : listeners)
                    if (!l.owner.expired()) l.listener(paused);
                break;
            }
        }
    }
}

void InputRouter::Drag(Vec2 canvas) {
    // Canvas units a press may wander before it counts as a drag.
    constexpr float kDragThreshold = 12;
    Node* view = scrollView_.get();
    // Outside a scroll view moves have no effect, so a button pressed there still clicks if the
    // pointer wanders off and returns before the release.
    if (!view) return;
    if (!dragging_) {
        // A move of (6, 8) is 10 units and stays a press; (9, 12) is 15 and starts a drag, as does
        // exactly 12.
        if (std::hypot(canvas.x - pressAt_.x, canvas.y - pressAt_.y) < kDragThreshold) return;
        dragging_ = true;
        if (Node* b = pressedButton_.get()) b->button()->SetPressed(false);
        pressedButton_ = {};
    }
    // The first scroll covers the whole way from the press, since the drag point has not moved
    // until now.
    Canvas::ScrollBy(*view, {canvas.x - dragAt_.x, canvas.y - dragAt_.y});
    dragAt_ = canvas;
}

void InputRouter::Release(Node& canvasRoot, const Screen& screen, Vec2 window) {
    down_ = false;
    if (dragging_) {
        Drag(screen.WindowToCanvas(window));
        dragging_ = false;
        return;
    }
    const Vec2 canvas = screen.WindowToCanvas(window);
    Node* hit = Canvas::HitTest(canvasRoot, canvas);
    if (hit && !Reaches(*hit)) hit = nullptr;
    if (Node* pressed = pressedButton_.get()) {
        pressedButton_ = {};
        pressed->button()->SetPressed(false);
        if (Canvas::ButtonFor(hit) == pressed && Canvas::Pressable(*pressed))
            pressed->button()->Click();
        return;
    }
    // Presses and releases on the canvas never reach the board.
    if (pressCaught_ || hit || inputScope()) return;
    const Tap tap{window, canvas};
    const auto listeners = taps_;
    for (const auto& l : listeners)
        if (!l.owner.expired()) l.listener(tap);
}

namespace {

bool IsArrow(Key key) {
    return key == Key::Up || key == Key::Down || key == Key::Left || key == Key::Right;
}

}  // namespace

void InputRouter::HandleKey(Node& canvasRoot, Key key) {
    if (key == Key::Next || key == Key::Previous) {
        MoveFocus(canvasRoot, key == Key::Next ? 1 : -1);
        return;
    }
    if (key == Key::Activate) {
        if (Node* button = focusedButton()) {
            button->button()->Press();
            button->button()->Click();
            return;
        }
    }
    // Page keys walk the lists of a panel in front, or what the focus stands in.
    if ((key == Key::PageUp || key == Key::PageDown || key == Key::Home || key == Key::End) &&
        (focusedButton() || inputScope()) && MoveFocusFar(canvasRoot, key))
        return;
    if (key == Key::Back) {
        const auto buttons = ScopedButtons(canvasRoot);
        for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
            if (!(*it)->button()->cancel()) continue;
            (*it)->button()->Press();
            (*it)->button()->Click();
            return;
        }
    }
    const auto listeners = keys_;
    for (const auto& l : listeners) {
        if (l.owner.expired() || !l.listener(key)) continue;
        // The board took the arrows: the focus leaves the buttons.
        if (IsArrow(key) && focused_.get()) {
            focused_ = {};
            SceneChanges::Mark();
        }
        return;
    }
    // Nothing on the board wanted them: the arrows (a gamepad's d-pad) walk
    // the buttons, and Activate with nothing framed frames the first.
    if (IsArrow(key)) MoveFocusToward(canvasRoot, key);
    if (key == Key::Activate && !focusedButton()) MoveFocus(canvasRoot, 1);
}

void InputRouter::MoveFocusToward(Node& canvasRoot, Key key) {
    const auto buttons = FocusableButtons(canvasRoot);
    Node* from = focusedButton();
    if (!from || std::find(buttons.begin(), buttons.end(), from) == buttons.end()) {
        MoveFocus(canvasRoot, key == Key::Up || key == Key::Left ? -1 : 1);
        return;
    }
    const Rect a = Canvas::BoundsInCanvas(*from);
    const Vec2 centre{a.x + a.w / 2, a.y + a.h / 2};
    // Canvas y grows upwards.
    const Vec2 dir = key == Key::Up     ? Vec2{0, 1}
                     : key == Key::Down ? Vec2{0, -1}
                     : key == Key::Left ? Vec2{-1, 0}
                                        : Vec2{1, 0};
    Node* best = nullptr;
    float bestScore = 0;
    for (Node* b : buttons) {
        if (b == from) continue;
        const Rect r = Canvas::BoundsInCanvas(*b);
        const Vec2 d{r.x + r.w / 2 - centre.x, r.y + r.h / 2 - centre.y};
        const float along = d.x * dir.x + d.y * dir.y;
        if (along <= 1) continue;
        const float across = std::abs(d.x * dir.y - d.y * dir.x);
        // The nearest one ahead, those straight ahead before those aside.
        const float score = along + 2 * across;
        if (!best || score < bestScore) {
            best = b;
            bestScore = score;
        }
    }
    if (best) Focus(best);
}

bool InputRouter::MoveFocusFar(Node& canvasRoot, Key key) {
    const auto buttons = FocusableButtons(canvasRoot);
    if (buttons.empty()) return false;
    Node* from = focusedButton();
    Node* list = from ? FocusOrder::ListOf(*from) : nullptr;
    std::vector<Node*> range = buttons;
    if (list)
        std::erase_if(range, [list](const Node* b) { return FocusOrder::ListOf(*b) != list; });
    if (key == Key::Home || key == Key::End || !from) {
        Focus(key == Key::Home || key == Key::PageUp ? range.front() : range.back());
        return true;
    }
    // A page: the farthest one that way within the list's (or the canvas's) height.
    const Rect start = Canvas::BoundsInCanvas(*from);
    const float page =
        list ? Canvas::BoundsInCanvas(*list).h : Canvas::BoundsInCanvas(canvasRoot).h;
    const bool down = key == Key::PageDown;
    Node* best = from;
    float bestReach = 0;
    for (Node* b : range) {
        const Rect r = Canvas::BoundsInCanvas(*b);
        // Canvas y grows upwards: down the page is a smaller y.
        const float reach = down ? start.y - r.y : r.y - start.y;
        if (reach <= 0 || reach > page - start.h / 2 + 1) continue;
        if (reach > bestReach || (reach == bestReach && r.x < Canvas::BoundsInCanvas(*best).x)) {
            best = b;
            bestReach = reach;
        }
    }
    // Nothing within a page: the next one that way, if any.
    if (best == from) {
        const auto at = std::find(range.begin(), range.end(), from);
        if (down && at != range.end() && at + 1 != range.end()) best = *(at + 1);
        if (!down && at != range.begin() && at != range.end()) best = *(at - 1);
    }
    Focus(best);
    return true;
}

void InputRouter::MoveFocus(Node& canvasRoot, int step) {
    const auto buttons = FocusableButtons(canvasRoot);
    if (buttons.empty()) return;
    const auto n = static_cast<int>(buttons.size());
    const auto at = std::find(buttons.begin(), buttons.end(), focusedButton());
    // From no focus, Tab starts at the first button and Shift+Tab at the last.
    const int from =
        at == buttons.end() ? (step > 0 ? -1 : n) : static_cast<int>(at - buttons.begin());
    Focus(buttons[static_cast<std::size_t>(((from + step) % n + n) % n)]);
}

}  // namespace engine
