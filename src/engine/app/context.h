#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/scene.h"
#include "engine/app/scene_registry.h"
#include "engine/audio/audio.h"
#include "engine/input/input_router.h"
#include "engine/net/http.h"
#include "engine/render/render_backend.h"
#include "engine/render/screen.h"
#include "engine/resources/resources.h"
#include "engine/scene/scene_tree.h"
#include "engine/storage/key_value_store.h"
#include "engine/system/device.h"
#include "engine/system/url_opener.h"
#include "engine/time/clock.h"
#include "engine/time/main_thread_queue.h"
#include "engine/time/scheduler.h"
#include "engine/time/tweens.h"

namespace engine {

class Gamepads;

// The platform services with a real and a headless backend. The shell fills
// in the real ones; whatever is left empty gets the headless stand-in (a fake
// clock, recorded audio, scripted HTTP, a recording URL opener and device).
struct Services {
    std::unique_ptr<Clock> clock;
    std::unique_ptr<Audio> audio;
    std::unique_ptr<Http> http;
    std::unique_ptr<UrlOpener> urlOpener;
    std::unique_ptr<Device> device;
    // Null: the shared store in the data directory, opened when first asked for.
    KeyValueStore* keyValueStore = nullptr;
};

// Settings of the engine itself, chosen by the shell.
struct EngineSettings {
    // The font of every label; empty: the game's shipped font.
    std::string fontPath;
    std::optional<std::uint64_t> seed;  // --seed: the game's random source uses it
};

// Everything a scene works with: the scene tree with its cameras and canvas,
// the screen, input, textures, services, and scene loading.
class Context {
  public:
    explicit Context(RenderBackend& renderer, Services services = {},
                     Vec2 referenceSize = {720, 1280});
    ~Context();
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;

    SceneTree& tree() { return tree_; }
    Screen& screen() { return screen_; }
    const Screen& screen() const { return screen_; }
    InputRouter& input() { return input_; }
    RenderBackend& renderer() { return renderer_; }
    SceneRegistry& scenes() { return scenes_; }
    EngineSettings& settings() { return settings_; }

    Clock& clock() { return *services_.clock; }
    Scheduler& scheduler() { return scheduler_; }
    Tweens& tweens() { return tweens_; }
    MainThreadQueue& queue() { return queue_; }
    Audio& audio() { return *services_.audio; }
    Http& http() { return *services_.http; }
    UrlOpener& urlOpener() { return *services_.urlOpener; }
    Device& device() { return *services_.device; }
    // The game controllers, once the shell opened them; null before (and headless).
    Gamepads* gamepads() { return gamepads_.get(); }
    int gamepadCount() const;
    // From now on the device's buzz also rumbles the pads that can.
    void SetGamepads(std::unique_ptr<Gamepads> gamepads);
    KeyValueStore& keyValueStore();
    Resources& resources() { return resources_; }
    // The data directory (see DataDirectory; --data-dir replaces it).
    const std::string& dataDirectory() const;

    std::shared_ptr<Texture> LoadTexture(const std::string& path) {
        return renderer_.LoadTexture(path);
    }

    // Conversions through the main camera; screen points are window pixels.
    Vec3 ScreenToWorld(Vec3 screen);
    Vec3 WorldToScreen(Vec3 world);
    // A canvas point (canvas units, y up) to the world; z is the distance in
    // front of the main camera.
    Vec3 CanvasToWorld(Vec2 canvas, float z = 0);
    Vec2 WorldToCanvas(Vec3 world);

    // Asks for a scene; it replaces the current one at the end of the frame.
    void LoadScene(int index) { pendingScene_ = index; }
    bool HasPendingScene() const { return pendingScene_.has_value(); }
    // Destroys the current scene and its nodes and starts the asked one.
    void ApplyPendingScene();
    int sceneIndex() const { return sceneIndex_; }
    Scene* scene() { return scene_.get(); }
    const Scene* scene() const { return scene_.get(); }

    std::uint64_t frameCount() const { return frameCount_; }
    void CountFrame() { ++frameCount_; }

  private:
    RenderBackend& renderer_;
    Screen screen_;
    SceneTree tree_;
    InputRouter input_;
    SceneRegistry scenes_;
    EngineSettings settings_;
    // Before the services, which may rumble them until they go.
    std::unique_ptr<Gamepads> gamepads_;
    Services services_;
    Scheduler scheduler_;
    Tweens tweens_;
    MainThreadQueue queue_;
    Resources resources_;
    std::unique_ptr<Scene> scene_;
    int sceneIndex_ = -1;
    std::optional<int> pendingScene_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
