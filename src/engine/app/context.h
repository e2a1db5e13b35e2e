#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/scene.h"
#include "engine/app/scene_registry.h"
#include "engine/input/input_router.h"
#include "engine/render/render_backend.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_tree.h"

namespace engine {

// Steps of the frame that belong to the time and network services; the shell
// plugs the concrete ones in.
struct FrameSteps {
    std::function<void(double realDeltaSeconds)> advanceTime;  // sequences, tweens
    std::function<void()> runQueued;  // main-thread actions, network polling
};

// Settings of the engine itself, chosen by the shell.
struct EngineSettings {
    // The font of every label; the shipped font replaces this default.
    std::string fontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::optional<std::uint64_t> seed;  // --seed: the game's random source uses it
    std::string dataDir;                // --data-dir; empty for the default
};

// Everything a scene works with: the scene tree with its cameras and canvas,
// the screen, input, textures, services, and scene loading.
class Context {
  public:
    explicit Context(RenderBackend& renderer, Vec2 referenceSize = {720, 1280});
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
    FrameSteps& steps() { return steps_; }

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
    FrameSteps steps_;
    std::unique_ptr<Scene> scene_;
    int sceneIndex_ = -1;
    std::optional<int> pendingScene_;
    std::uint64_t frameCount_ = 0;
};

}  // namespace engine
