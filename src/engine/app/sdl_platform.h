#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/sdl_render_backend.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
union SDL_Event;

namespace engine {

class Gamepads;
class InputRouter;
class Screen;

// Which SDL renderer draws into the window.
enum class RendererChoice {
    Automatic,    // the game's own choice for this machine
    Software,     // SDL's software renderer: the same pixels everywhere
    Accelerated,  // SDL's default renderer (a GPU's where there is one)
};

// The SDL side of the shell: a resizable window with a renderer, or, when
// headless, a software renderer on a picture in memory (no window at all);
// and the translation of SDL events into input, pause and window state.
// Only hiding, minimising or a phone's background event halt the game; focus
// moving to another window does not. F11 and Alt+Enter toggle fullscreen.
class SdlPlatform {
  public:
    struct WindowState {
        bool quit = false;
        bool visible = true;
        bool redraw = false;  // the window lost its picture (resized, back from the background)
        // The window is shown or uncovered: the last picture shows again, drawn anew where
        // the renderer kept none of it.
        bool exposed = false;
    };

    // The smallest window the game can still be played in.
    static constexpr int kMinimumWidth = 270, kMinimumHeight = 480;

    // Null with a log line when SDL cannot give a window or renderer. A window
    // asks for a high-density picture where the display has one; a headless
    // picture has headlessDensity pixels per window pixel, as such a display,
    // and is always drawn by the software renderer.
    static std::unique_ptr<SdlPlatform> Create(bool headless, Vec2 size,
                                               const std::string& fontPath,
                                               float headlessDensity = 1,
                                               RendererChoice renderer = RendererChoice::Automatic);
    SdlPlatform() = default;
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    RenderBackend& backend() { return *backend_; }
    bool headless() const { return window_ == nullptr; }

    // Hands every waiting event to input and the screen, and the gamepads'
    // to them (now: the real seconds, for their repeats).
    void PumpEvents(InputRouter& input, Screen& screen, WindowState& state,
                    Gamepads* pads = nullptr, double now = 0);
    // Sleeps until an event arrives or the time is up; the event is kept for
    // the next PumpEvents.
    void WaitForEvent(int timeoutMs);
    // The window is made hidden, so it never shows empty: the game shows it
    // once its first picture is drawn.
    void ShowWindow();
    // The window's picture in the title bar and task switcher.
    void SetIcon(const std::string& picturePath);
    void ToggleFullscreen(Screen& screen);
    // The window's size when not fullscreen, in window pixels.
    Vec2 WindowedSize() const;

  private:
    void Handle(const SDL_Event& event, InputRouter& input, Screen& screen, WindowState& state,
                Gamepads* pads, double now);
    // The game's picture came back or went away (window shown or hidden,
    // app in the foreground or background): pauses or resumes the game.
    // kept: the window shows again with the picture it had (a window's event); otherwise
    // the picture is drawn anew.
    void Show(bool shown, InputRouter& input, WindowState& state, bool kept = false);
    void HandleKey(const SDL_Event& event, InputRouter& input, Screen& screen);

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::unique_ptr<SdlRenderBackend> backend_;
    std::vector<SDL_Event> waited_;
    // The finger that presses; other fingers are ignored until it lifts.
    std::optional<std::int64_t> finger_;
    bool videoStarted_ = false;
    Vec2 windowedSize_;
};

}  // namespace engine
