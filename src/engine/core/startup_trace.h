#pragma once

#include <string_view>

namespace engine {

// Marks a moment of the start-up ("main", "video", "scene", "present", ...)
// in the debug log as milliseconds on the system's monotonic clock, so a
// program that started the game can line the phases up with its own clock.
// Each phase is marked once; later calls with the same name are ignored.
void MarkStartup(std::string_view phase);
// Whether the phase has been marked.
bool StartupMarked(std::string_view phase);

}  // namespace engine
