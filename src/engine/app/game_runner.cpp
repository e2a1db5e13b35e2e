#include "engine/app/game_runner.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/app/frame_loop.h"
#include "engine/app/sdl_platform.h"
#include "engine/audio/mixer_audio.h"
#include "engine/core/log.h"
#include "engine/core/startup_trace.h"
#include "engine/net/curl_http.h"
#include "engine/system/desktop_device.h"
#include "engine/system/xdg_url_opener.h"

namespace engine {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// While hidden, the loop wakes this often to keep timers going.
constexpr int kHiddenWaitMs = 250;
// While idle, a frame runs at least this often, and at once on input.
constexpr int kIdleWaitMs = 100;
// The longest delta a frame hands on: after a stall or a stay in the
// background, animations and timers go on instead of jumping ahead.
constexpr double kMaxFrameSeconds = 1.0 / 3;

Services RealServices() {
    Services s;
    s.clock = std::make_unique<SystemClock>();
    s.audio = std::make_unique<MixerAudio>();
    s.http = std::make_unique<CurlHttp>();
    s.urlOpener = std::make_unique<XdgUrlOpener>();
    s.device = std::make_unique<DesktopDevice>();
    return s;
}

}  // namespace

int RunGame(const RunOptions& options) {
    const Vec2 size = options.headless ? Vec2{720, 1280} : options.windowSize;
    auto platform = SdlPlatform::Create(options.headless, size, options.settings.fontPath);
    if (!platform) return 1;
    MarkStartup("video");

    Services services;
    FakeClock* fakeClock = nullptr;
    if (options.headless) {
        auto clock = std::make_unique<FakeClock>();
        fakeClock = clock.get();
        services.clock = std::move(clock);
    } else {
        services = RealServices();
    }
    Context context(platform->backend(), std::move(services));
    const auto now = [&context] { return context.clock().RealSeconds(); };
    context.settings() = options.settings;
    if (options.setup) options.setup(context);
    context.LoadScene(0);
    context.ApplyPendingScene();
    MarkStartup("scene");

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
        if (fakeClock) fakeClock->Advance(kFrameSeconds);
        const double dt = std::clamp(now() - last, 0.0, kMaxFrameSeconds);
        last = now();
        const bool lastFrame = options.frames > 0 && frame >= options.frames;
        const bool shoot = lastFrame && !options.screenshot.empty();
        if (shoot) loop.ForceRedraw();
        bool saved = false;
        const bool drawn = loop.RunFrame(dt, window.visible || options.headless, [&] {
            if (shoot) saved = context.renderer().SavePng(options.screenshot);
        });
        if (drawn) MarkStartup("present");
        if (options.afterFrame) options.afterFrame(context);
        if (lastFrame) {
            if (!shoot) return 0;
            // A scene still on its way in, or a hidden window, leaves no picture.
            if (!drawn) Log::Notice("no screenshot: the last frame drew nothing");
            return saved ? 0 : 1;
        }
        if (options.headless) continue;
        if (!window.visible) {
            platform->WaitForEvent(kHiddenWaitMs);
            continue;
        }
        // A scene waiting to load starts at once; the frame cap is for drawing.
        if (context.HasPendingScene()) continue;
        const double rest = kFrameSeconds - (now() - start);
        if (rest > 0) SDL_Delay(static_cast<Uint32>(std::lround(rest * 1000)));
        if (loop.Idle()) platform->WaitForEvent(kIdleWaitMs);
    }
    return 0;
}

}  // namespace engine
