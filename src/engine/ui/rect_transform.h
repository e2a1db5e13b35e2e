#pragma once

#include "engine/core/math.h"
#include "engine/scene/scene_changes.h"

namespace engine {

// Where a canvas element sits inside its parent's rectangle, in canvas units
// with y up. The anchors are fractions of the parent's rectangle; the pivot
// is a fraction of the element's own rectangle; anchoredPosition moves the
// pivot away from the anchors' reference point; sizeDelta is the size beyond
// the anchors' span (the plain size when both anchors are equal).
class RectTransform {
  public:
    Vec2 anchorMin() const { return anchorMin_; }
    Vec2 anchorMax() const { return anchorMax_; }
    Vec2 pivot() const { return pivot_; }
    Vec2 anchoredPosition() const { return anchoredPosition_; }
    Vec2 sizeDelta() const { return sizeDelta_; }

    void SetAnchors(Vec2 min, Vec2 max) {
        SceneChanges::Assign(anchorMin_, min);
        SceneChanges::Assign(anchorMax_, max);
    }
    void SetPivot(Vec2 pivot) { SceneChanges::Assign(pivot_, pivot); }
    void SetAnchoredPosition(Vec2 position) { SceneChanges::Assign(anchoredPosition_, position); }
    void SetSizeDelta(Vec2 size) { SceneChanges::Assign(sizeDelta_, size); }
    // Stretches over the whole parent with the given margins.
    void Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        anchorMin_ = {0, 0};
        anchorMax_ = {1, 1};
        pivot_ = {0.5f, 0.5f};
        anchoredPosition_ = {(left - right) / 2, (bottom - top) / 2};
        sizeDelta_ = {-(left + right), -(bottom + top)};
        SceneChanges::Mark();
    }
    // The element's size inside a parent of the given size.
    Vec2 SizeIn(Vec2 parentSize) const {
        return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
                (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
    }

  private:
    Vec2 anchorMin_{0.5f, 0.5f}, anchorMax_{0.5f, 0.5f};
    Vec2 pivot_{0.5f, 0.5f};
    Vec2 anchoredPosition_;
    Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
