#pragma once

#include <array>
#include <optional>
#include <vector>

#include "board/board.h"
#include "board/cell_geometry.h"
#include "board/records.h"
#include "engine/core/math.h"

namespace board {

// The corners of a connection as grid points, from the start cell to the end cell.
struct Route {
    std::array<Vector2I, 4> points{};
    int count = 0;
    bool adjacent = false;  // neighbouring tiles: the line joins the two tiles directly

    static Route Adjacent(Vector2I start, Vector2I end);
    static Route Of(std::initializer_list<Vector2I> corners);
    std::vector<Vector2I> Points() const { return {points.begin(), points.begin() + count}; }
};

// The connection rule: at most three straight segments through empty cells and the ring.
// The shapes are tried in a fixed order, which decides the drawn path when several exist.
// Both cells must hold tiles.
class PathSearch {
  public:
    explicit PathSearch(const Board& board, float shiftOneCellDistance = 1.0f)
        : board_(board), step_(shiftOneCellDistance) {}
    // Lines drawn as the geometry places cells, turned with a transposed view.
    PathSearch(const Board& board, const CellGeometry& geometry)
        : board_(board), step_(geometry.ShiftOneCellDistance()), transposed_(geometry.transposed) {}

    std::optional<PairPath> ProcessPathForMatch(const Cell& startCell, const Cell& endCell) const;
    std::optional<PairPath> HorizontalOneSegmentMatch(const Cell& startCell,
                                                      const Cell& endCell) const;
    std::optional<PairPath> VerticalOneSegmentMatch(const Cell& startCell,
                                                    const Cell& endCell) const;
    std::optional<PairPath> VerticalThreeSegmentsMatch(const Cell& startCell,
                                                       const Cell& endCell) const;
    std::optional<PairPath> HorizontalThreeSegmentsMatch(const Cell& startCell,
                                                         const Cell& endCell) const;
    std::optional<PairPath> ProcessRectangle(const Cell& startCell, const Cell& endCell) const;
    PairPath CollectSegments(engine::Vec3 startPosition,
                             const std::vector<Vector2I>& arrayPoints) const;

    // The same search without building world points, for the index's bookkeeping.
    std::optional<Route> FindRoute(const Cell& startCell, const Cell& endCell) const;
    bool Connectable(const Cell& startCell, const Cell& endCell) const {
        return FindRoute(startCell, endCell).has_value();
    }

    std::optional<Route> HorizontalOneSegmentRoute(const Cell& startCell,
                                                   const Cell& endCell) const;
    std::optional<Route> VerticalOneSegmentRoute(const Cell& startCell, const Cell& endCell) const;
    std::optional<Route> VerticalThreeSegmentsRoute(const Cell& startCell,
                                                    const Cell& endCell) const;
    std::optional<Route> HorizontalThreeSegmentsRoute(const Cell& startCell,
                                                      const Cell& endCell) const;
    std::optional<Route> RectangleRoute(const Cell& startCell, const Cell& endCell) const;

  private:
    std::optional<PairPath> Draw(const Cell& startCell, const Cell& endCell,
                                 const std::optional<Route>& route) const;

    const Board& board_;
    float step_;
    bool transposed_ = false;
};

}  // namespace board
