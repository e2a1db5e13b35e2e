/*
 * Pins down the exact line drawn between two tiles, not merely that one exists. Most cases run
 * from a table through ProcessPathForMatch, which tries path shapes in a fixed order, so where
 * several valid paths exist the expected points record which one wins. Points are (column, row)
 * with row 0 as the picture's last string, and values of -1 or one past the last column or row lie
 * in the ring around the board. The remaining tests cover refusal of a cell paired with itself and
 * the world positions and star points laid along a path.
 */
#include "board/path_search.h"

#include <gtest/gtest.h>

#include "board_fixture.h"

namespace {

using board_test::Points;

// start and end are (column, row). Swapping them may change more than the direction of the path,
// because the shapes are tried from the tiles as sorted by position, so ties are listed from
// either end.
struct PathCase {
    const char* name;
    std::vector<std::string> picture;
    std::pair<int, int> start;
    std::pair<int, int> end;
    Points expected;  // empty: no path
};

// In the first skipped-row case D at (3, 1) closes row 1, so row 3, one step up, is taken. In the
// next one the C's close row 3 and the path goes two rows down to row 0. In the failed-corner case
// C at (2, 1) blocks the way through (2, 0); the way through (0, 2) is open, yet the ring column 3
// is drawn, since the other corner is tried last.
const PathCase kPathCases[] = {
    {"adjacent in a row", {"AA", "BB"}, {0, 1}, {1, 1}, {{0, 1}, {1, 1}}},
    {"adjacent in a column", {"AB", "AB"}, {0, 0}, {0, 1}, {{0, 0}, {0, 1}}},
    {"straight through empty cells", {"BBBBB", "A...A"}, {0, 0}, {4, 0}, {{0, 0}, {4, 0}}},
    {"U through the ring below row 0",
     {"BCD", "ACA"},
     {0, 0},
     {2, 0},
     {{0, 0}, {0, -1}, {2, -1}, {2, 0}}},
    {"U skips a row blocked between, then goes up",
     {"BBBBBBB", "BB...BB", "BBADABB", "BB.D.BB", "BB...BB"},
     {2, 2},
     {4, 2},
     {{2, 2}, {2, 3}, {4, 3}, {4, 2}}},
    {"U skips a row blocked between, up closed, two rows down",
     {"BBBBBBB", "BBCBCBB", "BBADABB", "BB.D.BB", "BB...BB"},
     {2, 2},
     {4, 2},
     {{2, 2}, {2, 0}, {4, 0}, {4, 2}}},
    {"U in a column prefers the left side",
     {"AB.", "CB.", "AB."},
     {0, 0},
     {0, 2},
     {{0, 0}, {-1, 0}, {-1, 2}, {0, 2}}},
    {"failed first corner leads to the outer path, not the other corner",
     {"..A", ".BC", "A.."},
     {0, 0},
     {2, 2},
     {{0, 0}, {3, 0}, {3, 2}, {2, 2}}},
    {"outer tie: right ring column before the left one, from either end",
     {"..A", ".BC", "A.."},
     {2, 2},
     {0, 0},
     {{2, 2}, {3, 2}, {3, 0}, {0, 0}}},
    {"other corner found once everything else failed",
     {"BBBBB", "B..AB", "B.BBB", "BA..B", "BBBBB"},
     {1, 1},
     {3, 3},
     {{1, 1}, {1, 3}, {3, 3}}},
    {"inner vertical middle nearest Left",
     {"B..A", "B..B", "A..B"},
     {0, 0},
     {3, 2},
     {{0, 0}, {1, 0}, {1, 2}, {3, 2}}},
    {"a tile in Left's row closes the left search for good",
     {"BBBBBBB", ".....AB", ".BBBBBB", ".C.ACBB", "BBBBBBB"},
     {3, 1},
     {5, 3},
     {}},
    {"a cell paired with itself", {"AB", "BA"}, {0, 0}, {0, 0}, {}},
};

class PathSearchTable : public testing::TestWithParam<PathCase> {};

TEST_P(PathSearchTable, DrawsTheDocumentedPath) {
    const PathCase& c = GetParam();
    board::PlayField field;
    board_test::Arrange(field, c.picture);
    const board::Board& b = field.gameBoard();
    const board::PathSearch search(b);
    const auto path = search.ProcessPathForMatch(b.GetCellAt(c.start.first, c.start.second),
                                                 b.GetCellAt(c.end.first, c.end.second));
    // An empty expectation stands for no path, which is unambiguous because a found path has at
    // least its two end points.
    if (c.expected.empty()) {
        EXPECT_FALSE(path.has_value());
        return;
    }
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(board_test::GridPoints(path->GridPoints), c.expected);
    // World points run parallel to the grid points, one for each end or corner.
    EXPECT_EQ(path->SegmentPoints.size(), c.expected.size());
}

INSTANTIATE_TEST_SUITE_P(Cases, PathSearchTable, testing::ValuesIn(kPathCases),
                         [](const testing::TestParamInfo<PathCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // The cast keeps isalnum defined for any char, and the
                                 // underscores make the readable case name one that GoogleTest
                                 // accepts.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(PathSearch, EveryShapeRefusesACellPairedWithItself) {
    board::PlayField field;
    board_test::Arrange(field, {"...", ".A.", "..A"});
    const board::Board& b = field.gameBoard();
    const board::PathSearch search(b);
    // All four cells around (1, 1) are empty, so no neighbouring tile can be the cause of a
    // refusal; each shape has to turn down equal ends by itself.
    const board::Cell& cell = b.GetCellAt(1, 1);
    EXPECT_FALSE(search.HorizontalOneSegmentMatch(cell, cell).has_value());
    EXPECT_FALSE(search.VerticalOneSegmentMatch(cell, cell).has_value());
    EXPECT_FALSE(search.VerticalThreeSegmentsMatch(cell, cell).has_value());
    EXPECT_FALSE(search.HorizontalThreeSegmentsMatch(cell, cell).has_value());
    EXPECT_FALSE(search.ProcessRectangle(cell, cell).has_value());
    EXPECT_FALSE(search.ProcessPathForMatch(cell, cell).has_value());
}

TEST(PathSearch, WorldPointsStepFromTheStartTileThroughTheRing) {
    const board::CellGeometry geometry{100, 20};
    // An origin off zero and a gap between cells make a mixed-up axis or a step without the gap
    // show up in the positions. The search gets the same step length as the field's geometry.
    board::PlayField field(geometry, {5, -2, 0});
    board_test::Arrange(field, {"..A", ".BC", "A.."});
    const board::Board& b = field.gameBoard();
    const board::PathSearch search(b, geometry.ShiftOneCellDistance());
    const auto path = search.ProcessPathForMatch(b.GetCellAt(0, 0), b.GetCellAt(2, 2));
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->SegmentPoints.size(), 4u);
    // start, (3, 0), (3, 2), end: 3 + 2 + 1 steps, one star point each plus the start
    EXPECT_EQ(path->StarPoints.size(), 7u);
    const board::Vector2I corners[] = {{0, 0}, {3, 0}, {3, 2}, {2, 2}};
    for (size_t i = 0; i < 4; ++i) {
        // The expected centre is worked out directly from the grid position, also for column 3,
        // which lies outside the 3 x 3 board. The path gets there by adding steps to the start
        // tile's position, hence a tolerance instead of exact equality.
        const engine::Vec3 centre = board::BoardToWorld(
            {5, -2, 0}, board::CastCellPosition({5, -2, 0}, geometry, 3, 3, corners[i]));
        EXPECT_NEAR(path->SegmentPoints[i].x, centre.x, 1e-5) << i;
        EXPECT_NEAR(path->SegmentPoints[i].y, centre.y, 1e-5) << i;
    }
}

TEST(PathSearch, StraightPathOfFourStepsHasFiveStarPoints) {
    board::PlayField field;
    board_test::Arrange(field, {"BBBBB", "A...A"});
    const board::Board& b = field.gameBoard();
    const auto path =
        board::PathSearch(b).ProcessPathForMatch(b.GetCellAt(0, 0), b.GetCellAt(4, 0));
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(path->SegmentPoints.size(), 2u);
    // Columns 0 to 4 are four steps, and the start adds one more star; the two segment points are
    // just the ends.
    EXPECT_EQ(path->StarPoints.size(), 5u);
}

TEST(PathSearch, AdjacentTilesUseBothTilesPositionsAsTheyAre) {
    board::PlayField field;
    board_test::Arrange(field, {"AA", "BB"});
    board::Board& b = field.gameBoard();
    // The position is moved away from the cell's centre, so a path computed from the grid would
    // give another end point than the one expected below.
    b.GetCellAt(1, 1).tile->position = {7.5f, 3.25f, 0};  // still sliding
    const auto path =
        board::PathSearch(b).ProcessPathForMatch(b.GetCellAt(0, 1), b.GetCellAt(1, 1));
    ASSERT_TRUE(path.has_value());
    ASSERT_EQ(path->SegmentPoints.size(), 2u);
    EXPECT_EQ(path->SegmentPoints[0], b.GetCellAt(0, 1).tile->position);
    EXPECT_EQ(path->SegmentPoints[1], (engine::Vec3{7.5f, 3.25f, 0}));
    // Touching tiles have no cell between them, so the stars are just the two ends.
    EXPECT_EQ(path->StarPoints, path->SegmentPoints);
}

}  // namespace
