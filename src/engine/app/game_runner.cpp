#include "engine/app/game_runner.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "engine/app/frame_loop.h"
#include "engine/app/sdl_platform.h"
#include "engine/core/log.h"

namespace engine {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// While hidden, the loop wakes this often to keep timers going.
constexpr int kHiddenWaitMs = 250;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

int RunGame(const RunOptions& options) {
    const Vec2 size = options.headless ? Vec2{720, 1280} : options.windowSize;
    auto platform = SdlPlatform::Create(options.headless, size, options.settings.fontPath);
    if (!platform) return 1;
    const auto now = options.realSeconds ? options.realSeconds : SteadySeconds;

    Context context(platform->backend());
    context.settings() = options.settings;
    if (options.setup) options.setup(context);
    context.LoadScene(0);
    context.ApplyPendingScene();

    FrameLoop loop(context);
    SdlPlatform::WindowState window;
    double last = now();
    for (int frame = 1; !window.quit; ++frame) {
        const double start = now();
        platform->PumpEvents(context.input(), context.screen(), window);
        if (window.quit) break;
        if (window.redraw) {
            loop.ForceRedraw();
            window.redraw = false;
        }
        const double dt = options.headless ? kFrameSeconds : std::max(0.0, start - last);
        last = start;
        const bool lastFrame = options.frames > 0 && frame >= options.frames;
        if (lastFrame && !options.screenshot.empty()) loop.ForceRedraw();
        bool saved = true;
        loop.RunFrame(dt, window.visible || options.headless, [&] {
            if (lastFrame && !options.screenshot.empty())
                saved = context.renderer().SavePng(options.screenshot);
        });
        if (options.afterFrame) options.afterFrame(context);
        if (lastFrame) return saved ? 0 : 1;
        if (options.headless) continue;
        if (!window.visible) {
            platform->WaitForEvent(kHiddenWaitMs);
            continue;
        }
        const double rest = kFrameSeconds - (now() - start);
        if (rest > 0) SDL_Delay(static_cast<Uint32>(std::lround(rest * 1000)));
    }
    return 0;
}

}  // namespace engine
