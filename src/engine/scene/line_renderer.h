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
    void SetPoints(std::vector<Vec3> points) {
        points_ = std::move(points);
        SceneChanges::Mark();
    }
    float startWidth() const { return startWidth_; }
    float endWidth() const { return endWidth_; }
    void SetWidths(float start, float end) {
        startWidth_ = start;
        endWidth_ = end;
        SceneChanges::Mark();
    }
    Color startColor() const { return startColor_; }
    Color endColor() const { return endColor_; }
    void SetColors(Color start, Color end) {
        startColor_ = start;
        endColor_ = end;
        SceneChanges::Mark();
    }
    int sortingOrder() const { return sortingOrder_; }
    void SetSortingOrder(int order) {
        sortingOrder_ = order;
        SceneChanges::Mark();
    }

  private:
    std::vector<Vec3> points_;
    float startWidth_ = 0.1f, endWidth_ = 0.1f;
    Color startColor_, endColor_;
    int sortingOrder_ = 0;
};

}  // namespace engine
