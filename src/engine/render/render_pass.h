#pragma once

#include "engine/render/render_backend.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_tree.h"

namespace engine {

// Draws the scene tree: every camera by depth (its layers' sprites, lines and
// particles in sorting order, then tree order), then the canvas in tree
// order, all inside the screen's viewport; bars outside it.
class RenderPass {
  public:
    static void Draw(const SceneTree& tree, const Screen& screen, RenderBackend& backend,
                     Color bars = {0, 0, 0, 1});
};

}  // namespace engine
