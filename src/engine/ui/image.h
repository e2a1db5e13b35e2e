#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_changes.h"

namespace engine {

// A picture stretched over its element's rectangle, or a plain coloured
// rectangle without a texture. By default it catches taps, so a panel's
// backdrop keeps them from what lies behind.
class Image {
  public:
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) {
        SceneChanges::Assign(texture_, std::move(texture));
    }
    Color color() const { return color_; }
    void SetColor(Color color) { SceneChanges::Assign(color_, color); }
    // Keeps the texture's proportions inside the rectangle (icons).
    bool preserveAspect() const { return preserveAspect_; }
    void SetPreserveAspect(bool on) { SceneChanges::Assign(preserveAspect_, on); }
    bool raycastTarget() const { return raycastTarget_; }
    void SetRaycastTarget(bool on) { raycastTarget_ = on; }

  private:
    std::shared_ptr<Texture> texture_;
    Color color_;
    bool preserveAspect_ = false;
    bool raycastTarget_ = true;
};

}  // namespace engine
