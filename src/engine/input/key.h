#pragma once

namespace engine {

// The keys the game listens to, as the platform reports them: the arrows (a
// gamepad's d-pad and left stick too), Enter or Space (activate; a gamepad's A),
// Tab and Shift+Tab (next and previous button), Escape or a phone's back key
// (back; a gamepad's B), Page Up and Down, Home and End (lists), Pause (P, the
// Pause key, a gamepad's Start), and a gamepad's shoulder buttons and triggers.
enum class Key {
    Up,
    Down,
    Left,
    Right,
    Activate,
    Next,
    Previous,
    Back,
    PageUp,
    PageDown,
    Home,
    End,
    Pause,
    ShoulderLeft,
    ShoulderRight,
    TriggerLeft,
    TriggerRight,
};

}  // namespace engine
