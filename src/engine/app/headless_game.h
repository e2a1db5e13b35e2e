#pragma once

#include <string_view>

#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/audio/recording_audio.h"
#include "engine/net/scripted_http.h"
#include "engine/render/headless_render_backend.h"
#include "engine/system/headless_device.h"
#include "engine/system/recording_url_opener.h"
#include "engine/time/clock.h"

namespace engine {

// The whole engine without a window, for scenario tests: a fake clock that
// moves only when the test steps it, recorded audio, scripted HTTP, and taps
// delivered in window pixels. Register scenes, load one, then step frames.
// Gamepads handed to the context (SDL's virtual ones, say) are polled every frame.
class HeadlessGame {
  public:
    explicit HeadlessGame(Vec2 windowSize = {720, 1280});

    Context& context() { return context_; }
    FrameLoop& loop() { return loop_; }
    HeadlessRenderBackend& renderer() { return renderer_; }
    FakeClock& clock() { return *clock_; }
    RecordingAudio& audio() { return *audio_; }
    ScriptedHttp& http() { return *http_; }
    RecordingUrlOpener& urlOpener() { return *urlOpener_; }
    HeadlessDevice& device() { return *device_; }

    // Resizes the window, as a player dragging its edge does; the next frame sees it.
    void ResizeWindow(Vec2 size);
    // Loads the scene and runs the frame that starts it.
    void LoadScene(int index);
    // Moves the clock by seconds and runs one frame with that delta.
    void Frame(double seconds = 1.0 / 60);
    // Runs frames of 1/60 s until seconds have passed.
    void Run(double seconds);
    // A press and release at a window point, handled in the next frame.
    void Tap(Vec2 window);
    // Taps the centre of the canvas element at path below the canvas (for
    // example "panelHome/btnPlay"); false when there is no such element.
    bool TapElement(std::string_view path);

  private:
    HeadlessRenderBackend renderer_;
    FakeClock* clock_;
    RecordingAudio* audio_;
    ScriptedHttp* http_;
    RecordingUrlOpener* urlOpener_;
    HeadlessDevice* device_;
    Context context_;
    FrameLoop loop_;
};

}  // namespace engine
