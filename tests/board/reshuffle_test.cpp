/*
 * Checks the reshuffle used when no pair can be connected: tiles change places among the cells
 * already occupied, and the index is rebuilt for the new arrangement. Each run is seeded so that a
 * failure can be repeated, and properties are checked over many seeds instead of one fixed result.
 * The last two tests cover the ends of the search, where no pair is possible at all and where the
 * fallback arrangement takes over.
 */
#include "board/reshuffle.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "board/random_source.h"
#include "board_fixture.h"
#include "connection_oracle.h"

namespace {

std::vector<bool> Occupied(const board::Board& b) {
    std::vector<bool> out;
    for (int i = 0; i < b.CellCount(); ++i) out.push_back(b.GetCellAt(i).HasTile());
    return out;
}

TEST(Reshuffle, TwoTilesKeepOrSwapAndStayListed) {
    std::set<int> startKeys;
    for (std::uint64_t seed = 0; seed < 12; ++seed) {
        board::PlayField field;
        board_test::Arrange(field, {".A", "A."});
        // The tile is followed by pointer, since a reshuffle moves the tile objects themselves;
        // both tiles look the same, so keys could not tell a swap from staying put.
        board::TileGO* first = field.gameBoard().GetCellAt(0).tile;
        board::Util::Seed(seed);
        field.RerandomTilesOnNoMatchFound();
        EXPECT_EQ(board_test::IndexCells(field.pairMatches),
                  (std::vector<std::pair<int, int>>{{0, 3}}));
        startKeys.insert(first->cell->CellIndex);
    }
    // The set holds cell indexes. Only 0 and 3 are occupied, so any other value would mean a tile
    // went into an empty cell.
    EXPECT_EQ(startKeys, (std::set<int>{0, 3})) << "both kept and swapped occur";
}

TEST(Reshuffle, KeepsCellsRebuildsTheIndexInKeyOrderAndSlidesTiles) {
    const board::CellGeometry geometry{100, 10};
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        board::PlayField field(geometry, {1, 2, 3});
        // The board has holes and every key twice, so kept cells and a rebuilt index can both be
        // seen to go wrong.
        board_test::Arrange(field, {"A.BC.D", "..CA.B", "DE.FEF", "G.HG.H"});
        const std::vector<bool> before = Occupied(field.gameBoard());
        board::Util::Seed(seed);
        const board::ReshuffleResult result = field.RerandomTilesOnNoMatchFound();
        EXPECT_GE(result.attempts, 1);
        EXPECT_EQ(Occupied(field.gameBoard()), before);
        EXPECT_FALSE(field.pairMatches.empty());
        std::vector<int> keyOrder;
        // Read after the reshuffle, because the index is expected to follow the map as it stands
        // now.
        for (const board::ObjectKeyIndex& e : field.objectKeyIndexes) keyOrder.push_back(e.Key);
        size_t at = 0;
        for (const board::PairMatch& p : field.pairMatches) {
            // Rebuilt entries carry no faces, unlike those from a deal or from touching tiles.
            EXPECT_EQ(p.minFace, board::Cell::NB_NONE);
            EXPECT_EQ(p.maxFace, board::Cell::NB_NONE);
            const auto pos = static_cast<size_t>(
                std::find(keyOrder.begin(), keyOrder.end(), p.minCell->tile->key) -
                keyOrder.begin());
            // at is the map position of the previous entry's key. Entries of one key share a
            // position, so equal is allowed and only a step back fails.
            EXPECT_GE(pos, at) << "entries follow the map's key order";
            at = pos;
        }
        EXPECT_EQ(board_tools::CheckField(field), std::vector<std::string>{});
        for (const board::ObjectKeyIndex& e : field.objectKeyIndexes) {
            for (const auto& tile : e.tiles) {
                const engine::Vec3 centre = board::BoardToWorld(
                    {1, 2, 3},
                    board::CastCellPosition({1, 2, 3}, geometry, 6, 4, tile->cell->Position()));
                // Each tile must stand at the centre of its new cell, worked out here from the 6 x
                // 4 grid and the field's origin.
                EXPECT_FLOAT_EQ(tile->position.x, centre.x);
                EXPECT_FLOAT_EQ(tile->position.y, centre.y);
            }
        }
    }
}

TEST(Reshuffle, EndsWithoutAPairWhenNoTwoTilesAreEqual) {
    board::PlayField field;
    board_test::Arrange(field, {".B", "A."});
    const board::ReshuffleResult result = field.RerandomTilesOnNoMatchFound();
    // A and B differ, so no arrangement holds a pair. The search must stop at its limit, and the
    // fallback cannot help either.
    EXPECT_EQ(result.attempts, board::Reshuffle::kMaxAttempts);
    EXPECT_FALSE(result.fallback);
    EXPECT_TRUE(field.pairMatches.empty());
}

// Past the last random attempt the tiles go to an arrangement known to hold a pair.
TEST(Reshuffle, FallbackArrangementAlwaysHoldsAPair) {
    // The boards range from full to nearly empty. In the crossed 2 x 2 the tiles must really move,
    // since as drawn it holds no pair.
    const std::vector<std::vector<std::string>> boards = {
        {"AB", "BA"},
        {"A..B", "....", "B..A"},
        {"ABCD", "BADC", "CDAB", "DCBA"},
        {"A...", "....", "...B", "..BA"},
        {"A.B.C", ".....", "C.B.A"},
    };
    for (const auto& picture : boards) {
        for (std::uint64_t seed = 0; seed < 10; ++seed) {
            board::PlayField field;
            board_test::Arrange(field, picture);
            board::Util::Seed(seed);
            // Built directly on the field's own board, key map and index, so the field shows the
            // result afterwards. The final 0 leads straight to the fallback, which the first check
            // below confirms for each seed.
            board::Reshuffle reshuffle(field.gameBoard(), field.objectKeyIndexes, field.pairMatches,
                                       field.geometry(), {}, 0);
            const board::ReshuffleResult result = reshuffle.RerandomTilesOnNoMatchFound();
            EXPECT_TRUE(result.fallback);
            EXPECT_FALSE(field.pairMatches.empty()) << picture.front() << " seed " << seed;
            EXPECT_EQ(board_tools::CheckField(field), std::vector<std::string>{});
        }
    }
}

}  // namespace
