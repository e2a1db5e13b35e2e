#pragma once

#include "board/vector2i.h"
#include "engine/core/math.h"

namespace board {

// Where cells lie in the world: tiles of `tileSize` picture pixels with `spacing` between
// them, 100 pixels to a world unit, the grid centred on the board node. A transposed view
// turns the grid a quarter turn anticlockwise: columns run up the screen and rows run
// leftwards, so what falls down the model slides right on screen. Only where cells are
// drawn changes; the grid itself never turns.
struct CellGeometry {
    int tileSize = 100;
    int spacing = 0;
    bool transposed = false;

    // World distance between the centres of neighbouring cells.
    float ShiftOneCellDistance() const {
        return static_cast<float>(tileSize) / 200.0f * 2.0f + static_cast<float>(spacing) / 100.0f;
    }
    // The world offset of a move by whole cells along the model's columns and rows.
    engine::Vec3 Step(int columns, int rows) const {
        const float d = ShiftOneCellDistance();
        if (transposed) return {-static_cast<float>(rows) * d, static_cast<float>(columns) * d, 0};
        return {static_cast<float>(columns) * d, static_cast<float>(rows) * d, 0};
    }
    // Centre of a cell (ring cells included) relative to the board node.
    engine::Vec3 CellCentre(int columns, int rows, Vector2I cellPosition) const;
    // The cell under a point in the board node's local space, or (-1, -1) off the board.
    Vector2I CastLocalPosition(int columns, int rows, engine::Vec2 localPosition) const;
};

// The centre of a cell in the board node's space, with the z of the board node's position.
engine::Vec3 CastCellPosition(engine::Vec3 boardTransform, const CellGeometry& geometry,
                              int columns, int rows, Vector2I cellPosition);

// A point in the space of a board node that stands at `boardPosition`, in world space.
inline engine::Vec3 BoardToWorld(engine::Vec3 boardPosition, engine::Vec3 local) {
    return {boardPosition.x + local.x, boardPosition.y + local.y, boardPosition.z + local.z};
}

}  // namespace board
