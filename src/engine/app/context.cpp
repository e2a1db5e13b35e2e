#include "engine/app/context.h"

#include "engine/core/log.h"

namespace engine {

Context::Context(RenderBackend& renderer, Vec2 referenceSize)
    : renderer_(renderer), screen_(renderer.OutputSize(), referenceSize) {
    tree_.Reset(referenceSize.x, referenceSize.y);
}

Context::~Context() {
    // The scene's controllers may still hold nodes of the tree; they go first.
    scene_.reset();
}

Vec3 Context::ScreenToWorld(Vec3 screen) {
    const Node& cam = tree_.mainCamera();
    return cam.camera()->ScreenToWorld(screen, cam.WorldPosition(), screen_.viewport());
}

Vec3 Context::WorldToScreen(Vec3 world) {
    const Node& cam = tree_.mainCamera();
    return cam.camera()->WorldToScreen(world, cam.WorldPosition(), screen_.viewport());
}

Vec3 Context::CanvasToWorld(Vec2 canvas, float z) {
    const Vec2 window = screen_.CanvasToWindow(canvas);
    return ScreenToWorld({window.x, window.y, z});
}

Vec2 Context::WorldToCanvas(Vec3 world) {
    const Vec3 s = WorldToScreen(world);
    return screen_.WindowToCanvas({s.x, s.y});
}

void Context::ApplyPendingScene() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    pendingScene_.reset();
    auto next = scenes_.Create(index);
    if (!next) {
        Log::Write("no scene with index " + std::to_string(index));
        return;
    }
    scene_.reset();
    input_.ClearListeners();
    tree_.Reset(screen_.referenceSize().x, screen_.referenceSize().y);
    scene_ = std::move(next);
    sceneIndex_ = index;
    scene_->Start(*this);
}

}  // namespace engine
