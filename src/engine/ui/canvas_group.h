#pragma once

#include "engine/scene/scene_changes.h"

namespace engine {

// Fades a canvas element and everything under it, and decides whether that
// part of the canvas takes taps at all (touch blocking).
class CanvasGroup {
  public:
    float alpha() const { return alpha_; }
    void SetAlpha(float alpha) { SceneChanges::Assign(alpha_, alpha); }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts_ = on; }
    bool interactable() const { return interactable_; }
    void SetInteractable(bool on) { SceneChanges::Assign(interactable_, on); }

  private:
    float alpha_ = 1;
    bool blocksRaycasts_ = true;
    bool interactable_ = true;
};

}  // namespace engine
