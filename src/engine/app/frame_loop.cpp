#include "engine/app/frame_loop.h"

#include "engine/render/render_pass.h"
#include "engine/scene/scene_changes.h"

namespace engine {

bool FrameLoop::RunFrame(double dt, bool visible, const std::function<void()>& beforePresent) {
    Context& c = context_;
    c.input().Process(c.tree().canvas(), c.screen(), [&c](bool paused) {
        if (Scene* s = c.scene()) s->OnApplicationPause(paused);
        c.tree().BroadcastPause(paused);
    });

    if (Scene* s = c.scene()) s->Update(dt);
    c.tree().Update(dt);

    c.scheduler().Tick(dt);
    c.tweens().Step(dt);
    c.tree().StepEffects(dt);

    c.queue().RunAll();
    c.http().Poll();

    c.tree().FlushDestroyed();
    if (c.HasPendingScene()) c.ApplyPendingScene();
    c.CountFrame();

    if (!visible) return false;
    const bool changed = SceneChanges::Take();
    if (!changed && !forceRedraw_) return false;
    forceRedraw_ = false;
    RenderPass::Draw(c.tree(), c.screen(), c.renderer());
    if (beforePresent) beforePresent();
    c.renderer().EndFrame();
    ++framesDrawn_;
    return true;
}

}  // namespace engine
