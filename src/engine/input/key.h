#pragma once

namespace engine {

// The keys the game listens to, as the platform reports them: the arrows,
// Enter or Space (activate), Tab and Shift+Tab (next and previous button),
// and Escape or a phone's back key (back).
enum class Key { Up, Down, Left, Right, Activate, Next, Previous, Back };

}  // namespace engine
