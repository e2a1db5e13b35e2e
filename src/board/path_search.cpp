/*
 * Decides whether two tiles can be joined through empty cells, and turns a found connection into
 * world points for drawing. FindRoute picks the shapes to try by whether the cells share a row, a
 * column or neither, and the route methods answer with grid corners or nothing. Draw then combines
 * such a route with the tiles' positions, going through CollectSegments unless the tiles are
 * neighbours. The searches only read the board, but they rely on up-to-date neighbour bits, since
 * a set bit closes a side before the cells beyond it are looked at.
 */
#include "board/path_search.h"

#include <algorithm>

#include "board/tile_go.h"

namespace board {

namespace {

// How far a tile's way out on one side reaches; closed when the neighbour bit blocks it.
struct Reach {
    bool open = false;
    int at = 0;

    // The default leaves at = 0, which is also a real column and row, so open must be tested
    // before the number is used.
    static Reach Blocked() { return {}; }
    static Reach To(int at) { return {true, at}; }
    explicit operator bool() const { return open; }
    int operator*() const { return at; }
};

// A closed reach fails this test and AtMost alike, so callers need no separate check of open.
bool AtLeast(const Reach& reach, int value) {
    return reach.open && reach.at >= value;
}
bool AtMost(const Reach& reach, int value) {
    return reach.open && reach.at <= value;
}

}  // namespace

Route Route::Adjacent(Vector2I start, Vector2I end) {
    Route route = Of({start, end});
    route.adjacent = true;
    return route;
}

// There is room for four corners, as many as three segments need; a longer list would write past
// the array.
Route Route::Of(std::initializer_list<Vector2I> corners) {
    Route route;
    for (const Vector2I& p : corners) route.points[static_cast<size_t>(route.count++)] = p;
    return route;
}

// A cell never connects to itself. In a shared row or column the straight line is tried before the
// detour, and RectangleRoute is left for cells that differ in both, as it rejects the others.
std::optional<Route> PathSearch::FindRoute(const Cell& startCell, const Cell& endCell) const {
    if (startCell.CellIndex == endCell.CellIndex) return std::nullopt;
    if (startCell.Row == endCell.Row) {
        if (auto route = HorizontalOneSegmentRoute(startCell, endCell)) return route;
        return VerticalThreeSegmentsRoute(startCell, endCell);
    }
    if (startCell.Column == endCell.Column) {
        if (auto route = VerticalOneSegmentRoute(startCell, endCell)) return route;
        return HorizontalThreeSegmentsRoute(startCell, endCell);
    }
    return RectangleRoute(startCell, endCell);
}

std::optional<Route> PathSearch::HorizontalOneSegmentRoute(const Cell& startCell,
                                                           const Cell& endCell) const {
    if (startCell.Row != endCell.Row || startCell.Column == endCell.Column) return std::nullopt;
    // Sorted only for the scan; the route itself keeps the order from start to end, which the
    // drawing depends on.
    const Cell& left = startCell.Column < endCell.Column ? startCell : endCell;
    const Cell& right = startCell.Column < endCell.Column ? endCell : startCell;
    // Neighbours must be settled before the bit test below: each is a tile on the other's facing
    // side, so their bits would refuse the pair.
    if (right.Column - left.Column == 1) {
        return Route::Adjacent(startCell.Position(), endCell.Position());
    }
    if (left.Has(Cell::NB_RIGHT) || right.Has(Cell::NB_LEFT)) return std::nullopt;
    if (!board_.IsEmptyHorizontalPath(left.Row, left.Column + 1, right.Column - 1)) {
        return std::nullopt;
    }
    return Route::Of({startCell.Position(), endCell.Position()});
}

std::optional<Route> PathSearch::VerticalOneSegmentRoute(const Cell& startCell,
                                                         const Cell& endCell) const {
    if (startCell.Column != endCell.Column || startCell.Row == endCell.Row) return std::nullopt;
    const Cell& lower = startCell.Row < endCell.Row ? startCell : endCell;
    const Cell& upper = startCell.Row < endCell.Row ? endCell : startCell;
    if (upper.Row - lower.Row == 1) {
        return Route::Adjacent(startCell.Position(), endCell.Position());
    }
    // Both facing sides must be free before the cells strictly between the two rows are scanned.
    if (lower.Has(Cell::NB_TOP) || upper.Has(Cell::NB_BOTTOM)) return std::nullopt;
    if (!board_.IsEmptyVerticalPath(lower.Column, lower.Row + 1, upper.Row - 1)) {
        return std::nullopt;
    }
    return Route::Of({startCell.Position(), endCell.Position()});
}

// Joins two cells of one row by a U-shaped detour: out along both columns to a common row, then
// across. Rows are tried by growing distance, the lower one first, so from row 3 the order is 2,
// 4, 1, 5. The nearest usable row therefore wins.
std::optional<Route> PathSearch::VerticalThreeSegmentsRoute(const Cell& startCell,
                                                            const Cell& endCell) const {
    if (startCell.Row != endCell.Row || startCell.Column == endCell.Column) return std::nullopt;
    const int r = startCell.Row;
    const int a = std::min(startCell.Column, endCell.Column);
    const int b = std::max(startCell.Column, endCell.Column);
    // A leg leaves each tile on the same side, so one set bit at either end rules that side out.
    bool down = !startCell.Has(Cell::NB_BOTTOM) && !endCell.Has(Cell::NB_BOTTOM);
    bool up = !startCell.Has(Cell::NB_TOP) && !endCell.Has(Cell::NB_TOP);
    auto through = [&](int y) {
        return Route::Of({startCell.Position(), Vector2I(startCell.Column, y),
                          Vector2I(endCell.Column, y), endCell.Position()});
    };
    // Tries row y; closes the side when a tile stands in either column.
    auto tryRow = [&](int y, bool& open) -> bool {
        if (board_.Occupied(a, y) || board_.Occupied(b, y)) {
            open = false;
            return false;
        }
        // A blocked middle only rejects this row and leaves the side open, because a row farther
        // out may still be free.
        return board_.IsEmptyHorizontalPath(y, a + 1, b - 1);
    };
    // The loop ends by itself: a side either closes at a tile in one of the two columns or gets
    // past the edge of the board, where a route is returned.
    for (int k = 1; down || up; ++k) {
        if (down) {
            const int y = r - k;
            // Row -1 is the ring below the board. Reaching it with down still set means that both
            // columns were free in each row before it, so nothing is left to test, and tryRow is
            // not called with a row outside the board. Cells in row 0 get there at k = 1.
            if (y < 0 || tryRow(y, down)) return through(y);
        }
        if (up) {
            const int y = r + k;
            if (y >= board_.TotalRow || tryRow(y, up)) return through(y);
        }
    }
    return std::nullopt;
}

// The counterpart of VerticalThreeSegmentsRoute for two cells of one column: the legs run along
// the rows and the middle along a common column. The left side goes first, so from column 3 the
// order is 2, 4, 1, 5.
std::optional<Route> PathSearch::HorizontalThreeSegmentsRoute(const Cell& startCell,
                                                              const Cell& endCell) const {
    if (startCell.Column != endCell.Column || startCell.Row == endCell.Row) return std::nullopt;
    const int c = startCell.Column;
    const int p = std::min(startCell.Row, endCell.Row);
    const int q = std::max(startCell.Row, endCell.Row);
    bool left = !startCell.Has(Cell::NB_LEFT) && !endCell.Has(Cell::NB_LEFT);
    bool right = !startCell.Has(Cell::NB_RIGHT) && !endCell.Has(Cell::NB_RIGHT);
    auto through = [&](int x) {
        return Route::Of({startCell.Position(), Vector2I(x, startCell.Row),
                          Vector2I(x, endCell.Row), endCell.Position()});
    };
    auto tryColumn = [&](int x, bool& open) -> bool {
        if (board_.Occupied(x, p) || board_.Occupied(x, q)) {
            open = false;
            return false;
        }
        // Rows p and q were tested just above, so only the rows strictly between them remain.
        return board_.IsColumnEmpty(x, p + 1, q - 1);
    };
    for (int k = 1; left || right; ++k) {
        if (left) {
            const int x = c - k;
            if (x < 0 || tryColumn(x, left)) return through(x);
        }
        if (right) {
            const int x = c + k;
            if (x >= board_.TotalColumn || tryColumn(x, right)) return through(x);
        }
    }
    return std::nullopt;
}

// Handles cells that differ in row and column. It first measures how far each tile can go towards
// the other, then tries one corner, middles inside the rectangle, middles outside it, and last the
// other corner if that was put off. This order fixes which line is drawn.
std::optional<Route> PathSearch::RectangleRoute(const Cell& startCell, const Cell& endCell) const {
    if (startCell.Row == endCell.Row || startCell.Column == endCell.Column) return std::nullopt;
    const bool startIsLeft = startCell.Column < endCell.Column;
    const bool startIsBottom = startCell.Row < endCell.Row;
    // The same two cells under two sortings, by column and by row. Comparing addresses then tells
    // which of L and R is the upper one.
    const Cell& L = startIsLeft ? startCell : endCell;
    const Cell& R = startIsLeft ? endCell : startCell;
    const Cell& B = startIsBottom ? startCell : endCell;
    const Cell& T = startIsBottom ? endCell : startCell;
    const bool rightIsTop = &R == &T;
    const bool leftIsTop = &L == &T;

    // The four reaches point inwards: qr from L to the right, ql from R to the left, qu from B
    // upwards, qd from T downwards. With them most legs below become a comparison of numbers
    // instead of a new scan.
    const Reach qr = L.Has(Cell::NB_RIGHT) ? Reach::Blocked()
                                           : Reach::To(board_.MaxEmptyColumnAtRow(L.Row, L.Column));
    const Reach ql = R.Has(Cell::NB_LEFT) ? Reach::Blocked()
                                          : Reach::To(board_.MinEmptyColumnAtRow(R.Row, R.Column));
    const Reach qu = B.Has(Cell::NB_TOP) ? Reach::Blocked()
                                         : Reach::To(board_.MaxEmptyRowAtColumn(B.Row, B.Column));
    const Reach qd = T.Has(Cell::NB_BOTTOM)
                         ? Reach::Blocked()
                         : Reach::To(board_.MinEmptyRowAtColumn(T.Row, T.Column));

    const Vector2I start = startCell.Position();
    const Vector2I end = endCell.Position();
    // Tests the vertical leg that starts at the tile in the corner's column: an upper tile must
    // get down to B's row, a lower one up to T's row.
    auto verticalLeg = [&](bool isTop) { return isTop ? AtMost(qd, B.Row) : AtLeast(qu, T.Row); };
    auto throughColumn = [&](int x) {
        return Route::Of({start, Vector2I(x, start.row), Vector2I(x, end.row), end});
    };
    auto throughRow = [&](int y) {
        return Route::Of({start, Vector2I(start.column, y), Vector2I(end.column, y), end});
    };

    // Two segments: one corner is tried here, the other only once everything else failed.
    const bool rightCornerTried = AtLeast(qr, R.Column);
    if (rightCornerTried) {
        // With L at column 2, row 1 and R at column 5, row 4, the corner is column 5, row 1. It
        // needs qr >= 5 for the horizontal leg and qd <= 1 for the vertical one.
        if (verticalLeg(rightIsTop)) return Route::Of({start, Vector2I(R.Column, L.Row), end});
    } else if (AtMost(ql, L.Column) && verticalLeg(leftIsTop)) {
        return Route::Of({start, Vector2I(L.Column, R.Row), end});
    }

    // Three segments, middle inside the rectangle: vertical first, nearest Left first.
    if (qr && ql) {
        // Only columns that both tiles can reach along their own rows qualify. With L in column 2,
        // R in column 7, qr = 5 and ql = 4, these are 4 and 5; when ql exceeds qr there are none.
        // The rows of B and T are covered by the reaches, so the scan takes just those in between.
        for (int x = std::max(*ql, L.Column + 1); x <= std::min(*qr, R.Column - 1); ++x) {
            if (board_.IsEmptyVerticalPath(x, B.Row + 1, T.Row - 1)) return throughColumn(x);
        }
    }
    if (qu && qd) {
        // The same with a horizontal middle, over the rows that both tiles can reach along their
        // own columns, lowest first.
        for (int y = std::max(*qd, B.Row + 1); y <= std::min(*qu, T.Row - 1); ++y) {
            if (board_.IsEmptyHorizontalPath(y, L.Column + 1, R.Column - 1)) return throughRow(y);
        }
    }

    // Three segments outside the rectangle, nearest first; right, left, up, down at a tie.
    bool right = AtLeast(qr, R.Column) && !R.Has(Cell::NB_RIGHT);
    // To pass beyond the far tile, the near tile's reach must already extend to the far tile's
    // line, and the far tile must be free on its outer side. A true flag thus implies an open
    // reach, so reading its number below is valid.
    bool left = AtMost(ql, L.Column) && !L.Has(Cell::NB_LEFT);
    bool upward = AtLeast(qu, T.Row) && !T.Has(Cell::NB_TOP);
    bool downward = AtMost(qd, B.Row) && !B.Has(Cell::NB_BOTTOM);
    for (int k = 1; right || left || upward || downward; ++k) {
        if (right) {
            const int x = R.Column + k;
            // Leaving the board means entering the ring. Every column before this one has passed
            // the two tests below, so both rows are free up to the edge and the route holds.
            if (x >= board_.TotalColumn) return throughColumn(x);
            // L's row is judged by its reach and R's row cell by cell. A stop in either closes
            // this side for good, while a blocked middle column merely sends the search one column
            // farther.
            if (x > *qr || board_.Occupied(x, R.Row)) {
                right = false;
            } else if (board_.IsEmptyVerticalPath(x, B.Row + 1, T.Row - 1)) {
                return throughColumn(x);
            }
        }
        if (left) {
            const int x = L.Column - k;
            if (x < 0) return throughColumn(x);
            if (x < *ql || board_.Occupied(x, L.Row)) {
                left = false;
            } else if (board_.IsEmptyVerticalPath(x, B.Row + 1, T.Row - 1)) {
                return throughColumn(x);
            }
        }
        if (upward) {
            const int y = T.Row + k;
            if (y >= board_.TotalRow) return throughRow(y);
            if (y > *qu || board_.Occupied(T.Column, y)) {
                upward = false;
            } else if (board_.IsEmptyHorizontalPath(y, L.Column + 1, R.Column - 1)) {
                return throughRow(y);
            }
        }
        if (downward) {
            const int y = B.Row - k;
            if (y < 0) return throughRow(y);
            if (y < *qd || board_.Occupied(B.Column, y)) {
                downward = false;
            } else if (board_.IsEmptyHorizontalPath(y, L.Column + 1, R.Column - 1)) {
                return throughRow(y);
            }
        }
    }

    // The corner (Left's column, Right's row) that was passed over above.
    if (rightCornerTried && AtMost(ql, L.Column) && verticalLeg(leftIsTop)) {
        // When the first corner was not tried, this one was already tested in its place, hence the
        // condition.
        return Route::Of({start, Vector2I(L.Column, R.Row), end});
    }
    return std::nullopt;
}

// Walks the corners cell by cell from the start tile's world position. StarPoints gets a point for
// each cell, SegmentPoints one for each corner. The corners (2,3), (2,-1), (5,-1), (5,3) take 4 +
// 3 + 4 steps and so give 12 star points and 4 segment points. The depth of the start position is
// kept throughout.
PairPath PathSearch::CollectSegments(engine::Vec3 startPosition,
                                     const std::vector<Vector2I>& arrayPoints) const {
    PairPath path;
    path.SegmentPoints.push_back(startPosition);
    path.StarPoints.push_back(startPosition);
    path.GridPoints = arrayPoints;
    engine::Vec3 position = startPosition;
    const auto move = [&](int columns, int rows) {
        const float c = static_cast<float>(columns) * step_, r = static_cast<float>(rows) * step_;
        // In a transposed view the grid is turned by a quarter: a step to a higher column goes up
        // in y, and a step to a higher row goes back in x.
        if (transposed_) {
            position.x -= r;
            position.y += c;
        } else {
            position.x += c;
            position.y += r;
        }
    };
    for (size_t i = 1; i < arrayPoints.size(); ++i) {
        Vector2I at = arrayPoints[i - 1];
        const Vector2I to = arrayPoints[i];
        while (!(at == to)) {
            if (at.column != to.column) {
                const int d = at.column < to.column ? 1 : -1;
                at.column += d;
                move(d, 0);
            } else {
                const int d = at.row < to.row ? 1 : -1;
                at.row += d;
                move(0, d);
            }
            path.StarPoints.push_back(position);
        }
        path.SegmentPoints.push_back(position);
    }
    return path;
}

// Reads both tiles for neighbours and the start tile otherwise, so those cells must hold tiles. No
// route gives no path.
std::optional<PairPath> PathSearch::Draw(const Cell& startCell, const Cell& endCell,
                                         const std::optional<Route>& route) const {
    if (!route) return std::nullopt;
    if (route->adjacent) {
        PairPath path;
        path.SegmentPoints = {startCell.tile->position, endCell.tile->position};
        path.StarPoints = path.SegmentPoints;
        path.GridPoints = route->Points();
        return path;
    }
    return CollectSegments(startCell.tile->position, route->Points());
}

std::optional<PairPath> PathSearch::ProcessPathForMatch(const Cell& startCell,
                                                        const Cell& endCell) const {
    return Draw(startCell, endCell, FindRoute(startCell, endCell));
}

// This and the methods below draw a single shape, whereas ProcessPathForMatch goes through the
// whole order of FindRoute.
std::optional<PairPath> PathSearch::HorizontalOneSegmentMatch(const Cell& startCell,
                                                              const Cell& endCell) const {
    return Draw(startCell, endCell, HorizontalOneSegmentRoute(startCell, endCell));
}

std::optional<PairPath> PathSearch::VerticalOneSegmentMatch(const Cell& startCell,
                                                            const Cell& endCell) const {
    return Draw(startCell, endCell, VerticalOneSegmentRoute(startCell, endCell));
}

std::optional<PairPath> PathSearch::VerticalThreeSegmentsMatch(const Cell& startCell,
                                                               const Cell& endCell) const {
    return Draw(startCell, endCell, VerticalThreeSegmentsRoute(startCell, endCell));
}

std::optional<PairPath> PathSearch::HorizontalThreeSegmentsMatch(const Cell& startCell,
                                                                 const Cell& endCell) const {
    return Draw(startCell, endCell, HorizontalThreeSegmentsRoute(startCell, endCell));
}

std::optional<PairPath> PathSearch::ProcessRectangle(const Cell& startCell,
                                                     const Cell& endCell) const {
    return Draw(startCell, endCell, RectangleRoute(startCell, endCell));
}

}  // namespace board
