#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/time/clock.h"

namespace zunder {

// The command line of the zunder executable.
struct ShellOptions {
    bool headless = false;
    int frames = 0;
    std::string screenshot;
    // --pixel-density: a headless picture with that many pixels per window pixel.
    int pixelDensity = 1;
    std::optional<std::uint64_t> seed;
    std::string dataDir;
    std::string dumpState;
    // --start-time: the local moment the wall clock starts at.
    std::optional<engine::LocalTime> startTime;
    // The music list of this run in place of the scene's; an empty address means none.
    std::optional<std::string> musicList;
    // --window-size WxH: the window's size in pixels for this run (headless too).
    std::optional<std::pair<int, int>> windowSize;
    bool help = false;
    bool verbose = false;  // the debug log on the console too
};

inline constexpr const char* kUsage =
    "usage: zunder [--headless --frames N] [--frames N] [--screenshot PATH] [--seed N] "
    "[--data-dir DIR] [--dump-state PATH] [--music-list URL] [--verbose] "
    "[--start-time YYYY-MM-DDTHH:MM:SS] [--pixel-density N] [--window-size WxH]";

// Empty with a reason in error when the arguments are not understood.
std::optional<ShellOptions> ParseShellOptions(const std::vector<std::string>& args,
                                              std::string& error);

}  // namespace zunder
