#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/input/key.h"
#include "engine/input/tap.h"
#include "engine/render/screen.h"
#include "engine/scene/node_ref.h"

namespace engine {

class Node;

// Turns pointer presses and releases (mouse or one finger) into button
// clicks and taps. The canvas is asked first and its front-most element wins;
// a press the canvas did not catch becomes a tap for the board's listeners at
// the release position. A press inside a scroll view that moves further than
// a small threshold becomes a drag of its content and clicks nothing. Pause and resume of the
// application are queued here too, so everything reaches the game in the frame's input step.
//
// Keys: Tab and Shift+Tab move a focus between the buttons of the front panel, and
// Enter or Space clicks the focused one; Back presses the front-most cancel button. Tab
// goes in reading order and into scrolled lists, which scroll to show what it stands
// on; Page Up and Down and Home and End jump through a list (or the panel).
// A key none of these takes goes to the key listeners (the board's cursor); arrows
// they leave move the focus to the nearest button that way. A press of the pointer
// takes the focus away. The mouse wheel scrolls the scroll view under
// the pointer.
//
// An input scope, when set, names the one panel that takes input now: only presses on it
// reach a button, Tab, Enter and Back see only its buttons, and nothing reaches the board.
// The focus is dropped whenever that panel changes.
class InputRouter {
  public:
    using TapListener = std::function<void(const Tap&)>;
    using PauseListener = std::function<void(bool paused)>;
    // True when the listener used the key.
    using KeyListener = std::function<bool(Key)>;
    // The panel that alone takes input now, or null when the whole canvas and the board do.
    using InputScope = std::function<Node*()>;

    // Raw events from the platform, in window pixels.
    void PointerDown(Vec2 window);
    void PointerUp(Vec2 window);
    // Motion while pressed.
    void PointerMove(Vec2 window);
    // Leaving the pointer in the air (the window lost it) cancels a press.
    void PointerCancel();
    void KeyDown(Key key);
    // Wheel turns at a window point; positive turns away from the player
    // (towards the top of a list).
    void Wheel(Vec2 window, float turns);
    // Repeated reports of the same state are folded into one.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void AddTapListener(const Owner& owner, TapListener listener);
    void AddPauseListener(const Owner& owner, PauseListener listener);
    void AddKeyListener(const Owner& owner, KeyListener listener);
    void SetInputScope(InputScope scope) { scope_ = std::move(scope); }
    // The panel that alone takes input now, or null.
    Node* inputScope() const { return scope_ ? scope_() : nullptr; }
    // Whether input reaches the node: no scope is set, or the node lies inside it.
    bool Reaches(const Node& node) const;
    // The canvas's reachable buttons (Canvas::ReachableButtons) that the input scope lets
    // through, in drawing order.
    std::vector<Node*> ScopedButtons(Node& canvasRoot) const;
    // The buttons Tab walks, in its order (see FocusOrder): those of the scope, also
    // the items of its lists scrolled out of sight.
    std::vector<Node*> FocusableButtons(Node& canvasRoot) const;
    // The button that Tab moved to, while it can still be pressed and takes input; else null.
    Node* focusedButton() const;
    void ClearListeners();

    // The frame's input step: hands out what arrived since the last one.
    // onPause runs for every change of the pause state, before the listeners.
    void Process(Node& canvasRoot, const Screen& screen,
                 const std::function<void(bool)>& onPause = {});

  private:
    struct Event {
        enum Kind { Down, Up, Move, Cancel, Pause, Resume, KeyPress, WheelTurn } kind;
        Vec2 window;
        Key key = Key::Back;
        float turns = 0;
    };
    template <class F>
    struct Bound {
        F listener;
        std::weak_ptr<const bool> owner;
    };

    void Release(Node& canvasRoot, const Screen& screen, Vec2 window);
    void Drag(Vec2 canvas);
    void HandleKey(Node& canvasRoot, Key key);
    void MoveFocus(Node& canvasRoot, int step);
    // When the scope names another panel than last time, the focus goes: the
    // panel left keeps its own, which comes back when it is in front again (a
    // sub-panel closed returns the focus to the button that opened it).
    void FollowScope();
    void Focus(Node* button);
    // Page Up and Down, Home and End: within the focused list, else the panel.
    bool MoveFocusFar(Node& canvasRoot, Key key);
    // To the nearest button in the arrow's direction.
    void MoveFocusToward(Node& canvasRoot, Key key);

    std::vector<Event> events_;
    std::vector<Bound<TapListener>> taps_;
    std::vector<Bound<PauseListener>> pauses_;
    std::vector<Bound<KeyListener>> keys_;
    NodeRef focused_;
    InputScope scope_;
    NodeRef lastScope_;
    bool lastScopeSet_ = false;
    bool lastCanvas_ = false;  // the last scope was the whole canvas
    struct Kept {
        NodeRef scope;  // empty: the whole canvas
        bool canvas = false;
        NodeRef focus;
    };
    std::vector<Kept> kept_;
    bool paused_ = false;
    bool down_ = false;
    bool pressCaught_ = false;  // the press landed on the canvas
    NodeRef pressedButton_;
    NodeRef scrollView_;  // the scroll view under the press, if any
    bool dragging_ = false;
    Vec2 pressAt_, dragAt_;  // canvas units
};

}  // namespace engine
