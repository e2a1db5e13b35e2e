#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/input/key.h"

union SDL_Event;
struct _SDL_GameController;

namespace engine {

class InputRouter;

// Game controllers through SDL, plugged in before the start or at any time
// later. Their buttons arrive as the game's keys: the d-pad and the left
// stick as the arrows (repeating while held), A as Activate, B as Back, Start
// as Pause, the shoulder buttons and the triggers as themselves.
class Gamepads {
  public:
    // Null with a log line when SDL's controller support cannot start.
    static std::unique_ptr<Gamepads> Open();
    ~Gamepads();
    Gamepads(const Gamepads&) = delete;
    Gamepads& operator=(const Gamepads&) = delete;

    // A controller event (plugged, unplugged, a button, an axis) becomes
    // input; false for any other event.
    bool Handle(const SDL_Event& event, InputRouter& input, double now);
    // Without a window of ours pumping SDL's events: takes the controller
    // events waiting in SDL's queue, then repeats held directions.
    void Poll(InputRouter& input, double now);
    // A held direction repeats as long as it is held.
    void Repeat(InputRouter& input, double now);

    int count() const { return static_cast<int>(pads_.size()); }
    // How many of them can rumble.
    int rumbling() const;
    // A short buzz on every pad that can.
    void Rumble();

  private:
    Gamepads() = default;
    void Add(int deviceIndex);
    void Remove(std::int32_t instance);
    void Stick(std::int32_t instance, bool vertical, int value, InputRouter& input, double now);
    void Hold(Key key, InputRouter& input, double now);
    void Release(Key key);

    struct Pad {
        _SDL_GameController* controller = nullptr;
        std::int32_t instance = 0;
        // The direction the left stick leans to on each axis, if any.
        std::optional<Key> stickX, stickY;
        bool triggerLeft = false, triggerRight = false;
    };
    struct Held {
        Key key;
        double next;  // when it repeats
    };
    std::vector<Pad> pads_;
    std::optional<Held> held_;
};

}  // namespace engine
