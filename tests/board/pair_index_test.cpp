/*
 * Checks which tile pairs the index lists, in what order and with which faces, first right after a
 * deal and then after matches and slides. Each test builds a field from a picture whose last
 * string is row 0, so cell indexes count up from the bottom left and GetCellAt takes column, then
 * row. Entries() turns the live list into plain values that compare with a written-out
 * expectation. Where whole lists are compared, order counts too: an entry that survives a match
 * keeps its place, and new ones go behind it.
 */
#include "board/pair_index.h"

#include <gtest/gtest.h>

#include "board/shift_rules.h"
#include "board_fixture.h"
#include "connection_oracle.h"

namespace {

using board::Cell;

// Names cells by index instead of by pointer, so an expected list can be written as literals. The
// faces are the sides by which the path leaves one tile and reaches the other, or NB_NONE where
// the entry records none.
struct Entry {
    int min, max, minFace, maxFace;
    friend bool operator==(const Entry&, const Entry&) = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails, in place
// of a dump of the struct's bytes.
void PrintTo(const Entry& e, std::ostream* os) {
    *os << "{" << e.min << "," << e.max << " faces " << e.minFace << "," << e.maxFace << "}";
}

std::vector<Entry> Entries(const board::PairMatches& pairs) {
    std::vector<Entry> out;
    for (const board::PairMatch& p : pairs) {
        out.push_back({p.minCell->CellIndex, p.maxCell->CellIndex, p.minFace, p.maxFace});
        // Checked in passing, so every test that reads a list through here covers the key as well:
        // cells 3 and 5 give 3 * 1000 + 5 = 3005.
        EXPECT_EQ(p.PairKey, p.minCell->CellIndex * 1000 + p.maxCell->CellIndex);
    }
    return out;
}

struct DealCase {
    const char* name;
    std::vector<std::string> picture;
    std::vector<Entry> index;
};

// In the last case row 0 is B F H F. The touching pairs B 0-4 and C 9-10 come first, then F 1-3
// along the bottom edge, then A 8-11 along the top. The crossed 2 x 2 lists nothing: a B stands at
// both corners between the A's, and a way round through the ring would need four segments.
const DealCase kDealCases[] = {
    {"bottom edge pair through the ring",
     {"CDE", "ABA"},
     {{0, 2, Cell::NB_BOTTOM, Cell::NB_BOTTOM}}},
    {"top edge pair through the ring", {"ABA", "CDE"}, {{3, 5, Cell::NB_TOP, Cell::NB_TOP}}},
    {"first column edge pair", {"AC", "BD", "AE"}, {{0, 4, Cell::NB_LEFT, Cell::NB_LEFT}}},
    {"last column edge pair", {"CA", "DB", "EA"}, {{1, 5, Cell::NB_RIGHT, Cell::NB_RIGHT}}},
    {"crossed 2 x 2 has no pair", {"BA", "AB"}, {}},
    {"neighbours in visiting order, then bottom and top edges",
     {"ACCA", "BDEG", "BFHF"},
     {{0, 4, Cell::NB_TOP, Cell::NB_BOTTOM},
      {9, 10, Cell::NB_RIGHT, Cell::NB_LEFT},
      {1, 3, Cell::NB_BOTTOM, Cell::NB_BOTTOM},
      {8, 11, Cell::NB_TOP, Cell::NB_TOP}}},
};

class DealIndexTable : public testing::TestWithParam<DealCase> {};

TEST_P(DealIndexTable, ListsTheInitialPairsInOrder) {
    board::PlayField field;
    board_test::Deal(field, GetParam().picture);
    EXPECT_EQ(Entries(field.pairMatches), GetParam().index);
}

INSTANTIATE_TEST_SUITE_P(Deals, DealIndexTable, testing::ValuesIn(kDealCases),
                         [](const testing::TestParamInfo<DealCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p; ++p) {
                                 // GoogleTest takes only letters, digits and underscores in a
                                 // parameter name. Two case names must still differ after this
                                 // replacement. The cast is needed because isalnum is undefined
                                 // for negative char values.
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             }
                             return name;
                         });

TEST(PairIndex, DealSetsFullBoardBitsAndTheKeyMapInFirstMetOrder) {
    board::PlayField field;
    board_test::Deal(field, {"ACB", "BCA"});
    const board::Board& b = field.gameBoard();
    // A bit is set for each side with a tile next to it. The ring outside the board sets none, so
    // the corner (0, 0) has just two.
    EXPECT_EQ(b.GetCellAt(0, 0).Neighbour, Cell::NB_TOP | Cell::NB_RIGHT);
    EXPECT_EQ(b.GetCellAt(1, 0).Neighbour, Cell::NB_TOP | Cell::NB_RIGHT | Cell::NB_LEFT);
    EXPECT_EQ(b.GetCellAt(2, 1).Neighbour, Cell::NB_BOTTOM | Cell::NB_LEFT);
    std::vector<int> order;
    for (const board::ObjectKeyIndex& entry : field.objectKeyIndexes) {
        order.push_back(entry.Key);
        EXPECT_TRUE(entry.ArrayCell.empty()) << "emptied once the tiles exist";
        EXPECT_EQ(entry.tiles.size(), 2u);
    }
    // Row 0 reads B C A, and the fixture gives A, B and C the keys 10, 11 and 12, so going up from
    // cell 0 meets 11, 12, 10.
    EXPECT_EQ(order, (std::vector<int>{11, 12, 10}));
}

TEST(PairIndex, EmptiedCellJoinsStraightPartnersAcrossItsRow) {
    board::PlayField field;
    board_test::Deal(field, {"CDC", "ABA", "EBE"});
    board::Board& b = field.gameBoard();
    ASSERT_TRUE(field.Match(b.GetCellAt(1, 1), b.GetCellAt(1, 0), board::SHIFT_NONE).accepted);
    // The E pair 0-2 keeps its single entry with bottom faces although the emptied (1, 0) now
    // opens a straight way as well. The A pair 3-5, opened through (1, 1), is appended.
    EXPECT_EQ(Entries(field.pairMatches), (std::vector<Entry>{
                                              {0, 2, Cell::NB_BOTTOM, Cell::NB_BOTTOM},
                                              {6, 8, Cell::NB_TOP, Cell::NB_TOP},
                                              {3, 5, Cell::NB_RIGHT, Cell::NB_LEFT},
                                          }));
}

TEST(PairIndex, TileBesideTheRowRunPairsWithTheTileAboveTheColumnRun) {
    board::PlayField field;
    board_test::Arrange(field, {"BAC", "AXD", "EXF"});
    board::Board& b = field.gameBoard();
    ASSERT_TRUE(field.Match(b.GetCellAt(1, 0), b.GetCellAt(1, 1), board::SHIFT_NONE).accepted);
    const std::vector<Entry> entries = Entries(field.pairMatches);
    // The A at cell 3 goes right into the emptied (1, 1) and up to the A at cell 7. Only this
    // entry is looked for, so the rest of the list and its order stay open.
    EXPECT_NE(
        std::find(entries.begin(), entries.end(), Entry{3, 7, Cell::NB_RIGHT, Cell::NB_BOTTOM}),
        entries.end());
}

TEST(PairIndex, MovedTileGetsItsLeftPairAdjacentAndItsRightPairFromTheFullSearch) {
    board::PlayField field;
    board_test::Arrange(field, {"CAD", "EXF", "AXA"});
    board::Board& b = field.gameBoard();
    ASSERT_TRUE(field.Match(b.GetCellAt(1, 0), b.GetCellAt(1, 1), board::SHIFT_DOWN).accepted);
    EXPECT_EQ(board_test::Picture(b), (std::vector<std::string>{"C.D", "E.F", "AAA"}));
    // The A from (1, 2) lands on (1, 0) between the other two. Pair 0-2 was listed before the
    // match and stays first; 0-1 gets its touching faces, while 1-2 carries none.
    EXPECT_EQ(Entries(field.pairMatches), (std::vector<Entry>{
                                              {0, 2, Cell::NB_NONE, Cell::NB_NONE},
                                              {0, 1, Cell::NB_RIGHT, Cell::NB_LEFT},
                                              {1, 2, Cell::NB_NONE, Cell::NB_NONE},
                                          }));
}

TEST(PairIndex, PairNotListedIsRefusedAndChangesNothing) {
    board::PlayField field;
    board_test::Deal(field, {"ABA", "BAB"});
    board::Board& b = field.gameBoard();
    const auto before = board_test::IndexCells(field.pairMatches);
    // (1, 0) and (0, 1) hold A, but the full board connects neither to the other.
    EXPECT_FALSE(field.Match(b.GetCellAt(1, 0), b.GetCellAt(0, 1), board::SHIFT_LEFT).accepted);
    EXPECT_FALSE(field.Match(b.GetCellAt(0, 0), b.GetCellAt(0, 0), board::SHIFT_LEFT).accepted);
    EXPECT_EQ(board_test::Picture(b), (std::vector<std::string>{"ABA", "BAB"}));
    EXPECT_EQ(board_test::IndexCells(field.pairMatches), before);
}

// A slide that carries empty cells along fills cells that were empty, closing ways through
// them, and empties cells besides the two it names, opening ways there.
TEST(PairIndex, SlideCarryingEmptyCellsKeepsBitsAndIndexExact) {
    board::PlayField field;
    board_test::Arrange(field, {"GHIJKLN", "DM..MCD", "OHPJQRS"});
    board::Board& b = field.gameBoard();
    ASSERT_TRUE(board::PairExist(field.pairMatches, 3017));   // J-J through (3, 1)
    ASSERT_FALSE(board::PairExist(field.pairMatches, 1015));  // H-H blocked by M at (1, 1)
    // C moves from (5, 1) to (3, 1) and D from (6, 1) to (4, 1), two columns each. The gap at (2,
    // 1) is carried along rather than closed up, so (1, 1) and (2, 1) both end empty.
    ASSERT_TRUE(field.Match(b.GetCellAt(1, 1), b.GetCellAt(4, 1), board::SHIFT_LEFT).accepted);
    EXPECT_EQ(board_test::Picture(b), (std::vector<std::string>{"GHIJKLN", "D..CD..", "OHPJQRS"}));
    EXPECT_FALSE(board::PairExist(field.pairMatches, 3017)) << "C now stands between the J's";
    EXPECT_TRUE(board::PairExist(field.pairMatches, 1015)) << "(1, 1) emptied by the slide";
    EXPECT_EQ(board_tools::CheckField(field), std::vector<std::string>{});
}

}  // namespace
