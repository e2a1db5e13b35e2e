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
    bool version = false;
    bool verbose = false;  // the debug log on the console too
};

inline constexpr const char* kUsage =
    "usage: zunder [--headless --frames N] [--frames N] [--screenshot PATH] [--seed N] "
    "[--data-dir DIR] [--dump-state PATH] [--music-list URL] [--verbose] "
    "[--start-time YYYY-MM-DDTHH:MM:SS] [--pixel-density N] [--window-size WxH]";

// What --help prints: the usage line, then every option on a line of its own.
inline constexpr const char* kHelp =
    "Options:\n"
    "  --data-dir DIR          keep saved data in DIR instead of $XDG_DATA_HOME/zunder\n"
    "  --seed N                seed the random source (the same deals every run)\n"
    "  --music-list URL        take the music chooser's list from URL (http, https, file)\n"
    "  --dump-state PATH       write a JSON snapshot of the scene after every changed frame\n"
    "  --headless              draw offscreen, without a window (needs --frames)\n"
    "  --frames N              stop after N frames\n"
    "  --screenshot PATH       write the last frame as a PNG (needs --frames)\n"
    "  --pixel-density N       with --headless, draw N (1 to 4) picture pixels per window pixel\n"
    "  --window-size WxH       open the window (or the headless picture) at W x H pixels\n"
    "  --start-time YYYY-MM-DDTHH:MM:SS  start the wall clock at that local time\n"
    "  --verbose               show the debug log on the console\n"
    "  --version               print the version and exit\n"
    "  -h, --help              print this help and exit\n"
    "Environment:\n"
    "  ZUNDER_ASSET_DIR        take the game's data from this folder\n";

// Empty with a reason in error when the arguments are not understood.
std::optional<ShellOptions> ParseShellOptions(const std::vector<std::string>& args,
                                              std::string& error);

}  // namespace zunder
