#pragma once

#include <memory>

#include "engine/core/math.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_changes.h"

namespace engine {

// A picture in the world, centred on its node. 100 picture pixels make one
// world unit at scale 1. Higher sorting orders draw in front.
class Sprite {
  public:
    static constexpr float kPixelsPerUnit = 100.f;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void SetTexture(std::shared_ptr<Texture> texture) {
        SceneChanges::Assign(texture_, std::move(texture));
    }
    Color tint() const { return tint_; }
    void SetTint(Color tint) { SceneChanges::Assign(tint_, tint); }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { SceneChanges::Assign(sortingOrder_, order); }
    // Size in world units at scale 1; zero without a texture.
    Vec2 WorldSize() const {
        if (!texture_) return {};
        return {texture_->width() / kPixelsPerUnit, texture_->height() / kPixelsPerUnit};
    }

  private:
    std::shared_ptr<Texture> texture_;
    Color tint_;
    int sortingOrder_ = 0;
};

}  // namespace engine
