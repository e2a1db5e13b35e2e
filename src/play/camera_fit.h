#pragma once

#include "engine/core/math.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"

namespace zunder {

class TestController;

// Fits the world camera to the board and keeps the world star icon over the star counter:
// once when the scene starts (measuring the canvas) and for every deal.
class CameraFit {
  public:
    explicit CameraFit(TestController& controller) : c_(controller) {}

    void FirstFit();
    engine::Task AsyncConfigUIOnLoad();
    engine::Task AsyncConfigCamera(int totalColumn, int totalRow);
    // Whether the canvas has been measured and the board node placed, so that tiles dealt
    // now stand where they will be drawn.
    bool LaidOut() const { return laidOut_; }

  private:
    // A point of the canvas content (origin at its centre) in the world.
    engine::Vec3 ContentToWorld(engine::Vec2 point) const;
    // An element's pivot in the canvas content's coordinates.
    engine::Vec2 ContentPosition(const engine::NodeRef& element) const;
    void PlaceWorldStar();

    // Moves the camera vertically so that the board's area of the canvas lies over the
    // board node, whatever the zoom.
    void KeepBoardUnderItsArea();

    TestController& c_;
    engine::Vec2 starUIPosition_;
    engine::Vec2 boardCentre_;
    bool laidOut_ = false;
};

}  // namespace zunder
