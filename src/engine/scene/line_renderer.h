#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/scene_changes.h"

namespace engine {

// A polyline through world points; width and colour run from the start values
// at the first point to the end values at the last one.
class LineRenderer {
  public:
    const std::vector<Vec3>& points() const { return points_; }
    void SetPoints(std::vector<Vec3> points) { SceneChanges::Assign(points_, std::move(points)); }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidths(float start, float end) {
        SceneChanges::Assign(startWidth_, start);
        SceneChanges::Assign(endWidth_, end);
    }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        SceneChanges::Assign(startColor_, start);
        SceneChanges::Assign(endColor_, end);
    }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) { SceneChanges::Assign(sortingOrder_, order); }

  private:
    std::vector<Vec3> points_;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_, endColor_;
    int sortingOrder_ = 0;
};

}  // namespace engine
