#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/owner.h"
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
class InputRouter {
  public:
    using TapListener = std::function<void(const Tap&)>;
    using PauseListener = std::function<void(bool paused)>;

    // Raw events from the platform, in window pixels.
    void PointerDown(Vec2 window);
    void PointerUp(Vec2 window);
    // Motion while pressed.
    void PointerMove(Vec2 window);
    // Leaving the pointer in the air (the window lost it) cancels a press.
    void PointerCancel();
    // Repeated reports of the same state are folded into one.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    void AddTapListener(const Owner& owner, TapListener listener);
    void AddPauseListener(const Owner& owner, PauseListener listener);
    void ClearListeners();

    // The frame's input step: hands out what arrived since the last one.
    // onPause runs for every change of the pause state, before the listeners.
    void Process(Node& canvasRoot, const Screen& screen,
                 const std::function<void(bool)>& onPause = {});

  private:
    struct Event {
        enum Kind { Down, Up, Move, Cancel, Pause, Resume } kind;
        Vec2 window;
    };
    template <class F>
    struct Bound {
        F listener;
        std::weak_ptr<const bool> owner;
    };

    void Release(Node& canvasRoot, const Screen& screen, Vec2 window);
    void Drag(Vec2 canvas);

    std::vector<Event> events_;
    std::vector<Bound<TapListener>> taps_;
    std::vector<Bound<PauseListener>> pauses_;
    bool paused_ = false;
    bool down_ = false;
    bool pressCaught_ = false;  // the press landed on the canvas
    NodeRef pressedButton_;
    NodeRef scrollView_;  // the scroll view under the press, if any
    bool dragging_ = false;
    Vec2 pressAt_, dragAt_;  // canvas units
};

}  // namespace engine
