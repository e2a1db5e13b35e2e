#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"
#include "play/board_layout.h"

namespace engine {
class Context;
}

namespace zunder {

struct GameSceneNodes;

// Fits the world camera to the board and keeps the world star icon over the star counter:
// once when the scene starts (measuring the canvas) and for every deal.
class CameraFit {
  public:
    CameraFit(engine::Context& context, const GameSceneNodes& nodes, const BoardLayout& layout)
        : context_(context), nodes_(nodes), layout_(layout) {}

    void FirstFit();
    // Measures the canvas and places the board node and the world star, a frame after
    // the scene started.
    engine::Task AsyncConfigUIOnLoad();
    engine::Task AsyncConfigCamera(int totalColumn, int totalRow);
    // Fits the camera to a board of that size now, in the arrangement and view set.
    void FitNow(int totalColumn, int totalRow);
    // Measures the canvas again after the arrangement changed: the board's area and the
    // star counter's place.
    void Remeasure();
    // Whether a turned view shows a board of that size with larger tiles here.
    bool TransposeGivesLargerTiles(int totalColumn, int totalRow) const;

    // The canvas fills a window wider than tall and the board has the area between the
    // bars beside it; its view may be turned.
    bool landscape = false;
    bool transposed = false;
    // Whether the canvas has been measured and the board node placed, so that tiles dealt
    // now stand where they will be drawn.
    bool LaidOut() const { return laidOut_; }

    // A scene that lays its board out otherwise (the tutorial): how it measures the free
    // area of the canvas, how much higher than the board's area the camera stands, and how
    // much more world it shows, in world units.
    std::function<CanvasMeasure(float screenWidth, float screenHeight, float contentWidth,
                                float contentHeight)>
        measure = CanvasMeasure::Of;
    float cameraRaise = 0;
    float extraOrthographicSize = 0;

    // The room the bars leave for the board, in canvas units.
    float remainWidth = 0;
    float remainHeight = 0;
    // The star counter's icon in the world, its height there, and the world star icon
    // that stands in for it while a level is shown.
    engine::Vec3 starUIWorldPoint;
    float starUISizeInWorld = 0;
    engine::NodeRef worldStarIcon;

  private:
    // A point of the canvas content (origin at its centre) in the world.
    engine::Vec3 ContentToWorld(engine::Vec2 point) const;
    // An element's pivot in the canvas content's coordinates.
    engine::Vec2 ContentPosition(const engine::NodeRef& element) const;
    void PlaceWorldStar();
    // Takes the board's area and the star counter's place from the canvas.
    void Measure();
    float OrthographicSizeFor(int columns, int rows) const;

    // Moves the camera vertically so that the board's area of the canvas lies over the
    // board node, whatever the zoom.
    void KeepBoardUnderItsArea();

    engine::Context& context_;
    const GameSceneNodes& nodes_;
    const BoardLayout& layout_;
    engine::Vec2 starUIPosition_;
    engine::Vec2 boardCentre_;
    bool laidOut_ = false;
};

}  // namespace zunder
