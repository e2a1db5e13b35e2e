/*
 * Plays whole games through PlayField and checks what each call leaves behind. One part saves and
 * restores a game, including a saved pair list with entries that cannot be kept. The others follow
 * Match to its ends, a cleared board or a board without a connectable pair, and replay a fixed
 * level step by step. CheckField compares the field with the connection oracle and returns its
 * faults as strings, so an empty list means the state is exact.
 */
#include "board/play_field.h"

#include <gtest/gtest.h>

#include "board/deal_keys.h"
#include "board/random_source.h"
#include "board/shift_rules.h"
#include "board_fixture.h"
#include "connection_oracle.h"

namespace {

// Builds the list Restore takes: one key per cell in index order, with -1 for an empty cell.
std::vector<int> KeysOf(const board::Board& b) {
    std::vector<int> keys;
    for (int i = 0; i < b.CellCount(); ++i) {
        keys.push_back(b.GetCellAt(i).tile ? b.GetCellAt(i).tile->key : -1);
    }
    return keys;
}

TEST(PlayField, RestoredGameKeepsTheSavedIndexOrder) {
    board::Util::Seed(8);
    board::PlayField field;
    field.Deal(6, 4, board::DealKeys(6, 4, 2));
    for (int i = 0; i < 4 && !field.pairMatches.empty(); ++i) {
        // Copied, not referenced, because Match changes the list the entry sits in. Taking the
        // last entry and sliding down gives the index an order that a fresh scan need not produce.
        const board::PairMatch pick = field.pairMatches.back();
        field.Match(*pick.minCell, *pick.maxCell, board::SHIFT_DOWN);
    }
    board::PlayField restored;
    restored.Restore(6, 4, KeysOf(field.gameBoard()), field.SavedPairs());
    EXPECT_EQ(board_test::IndexCells(restored.pairMatches),
              board_test::IndexCells(field.pairMatches));
    EXPECT_EQ(board_tools::CheckField(restored), std::vector<std::string>{});
}

TEST(PlayField, RestoreDropsSavedEntriesThatNoLongerHoldAndAddsMissingPairs) {
    board::PlayField field;
    const std::vector<int> keys = board_test::KeysFromPicture({"A.B", "C.C", "B.A"});
    // (0, 0)-(2, 0) are different pictures, (0, 1)-(2, 1) C-C is fine, 99 is off the board,
    // and the saved list forgot A-A and B-B.
    field.Restore(3, 3, keys, {{0, 2, 2}, {3, 5, 3005}, {3, 5, 3005}, {0, 99, 99}, {4, 4, 4004}});
    EXPECT_EQ(board_test::IndexCells(field.pairMatches),
              (std::vector<std::pair<int, int>>{{3, 5}, {0, 8}, {2, 6}}));
    EXPECT_EQ(board_tools::CheckField(field), std::vector<std::string>{});
}

TEST(PlayField, LastPairClearsTheBoardAndAStuckBoardAsksForAReshuffle) {
    board::PlayField field;
    board_test::Arrange(field, {"AB", "AB"});
    board::Board& b = field.gameBoard();
    int removed = 0;
    for (int i = 0; i < 4; ++i) b.GetCellAt(i).tile->onRemoved = [&](board::TileGO&) { ++removed; };
    board::MatchOutcome first = field.Match(b.GetCellAt(0), b.GetCellAt(2), board::SHIFT_NONE);
    ASSERT_TRUE(first.accepted);
    EXPECT_FALSE(first.boardCleared);
    EXPECT_FALSE(first.noPairLeft);
    // The cells are given with the higher index first, so the order of the arguments must not
    // matter. Clearing the board leaves no pair either, but it must not be reported as noPairLeft.
    board::MatchOutcome last = field.Match(b.GetCellAt(3), b.GetCellAt(1), board::SHIFT_NONE);
    ASSERT_TRUE(last.accepted);
    EXPECT_TRUE(last.boardCleared);
    EXPECT_FALSE(last.noPairLeft);
    EXPECT_EQ(removed, 4);
    EXPECT_TRUE(field.objectKeyIndexes.empty());

    // Seeded games until a match leaves tiles but no connectable pair.
    bool sawStuck = false;
    // One seed may well play through to an empty board, so seeds are tried until a game gets
    // stuck. The checks inside hold for every match on the way, whichever way the game ends.
    for (std::uint64_t seed = 0; seed < 300 && !sawStuck; ++seed) {
        board::Util::Seed(seed);
        board::PlayField game;
        game.Deal(4, 4, board::DealKeys(4, 4, 2));
        while (!game.pairMatches.empty() && !sawStuck) {
            const board::PairMatch pick = game.pairMatches.front();
            const board::MatchOutcome outcome =
                game.Match(*pick.minCell, *pick.maxCell, board::SHIFT_DOWN);
            EXPECT_EQ(outcome.noPairLeft,
                      !game.objectKeyIndexes.empty() && game.pairMatches.empty());
            EXPECT_EQ(outcome.boardCleared, game.objectKeyIndexes.empty());
            sawStuck = outcome.noPairLeft;
        }
    }
    EXPECT_TRUE(sawStuck);
}

}  // namespace

namespace {

// The scripted first level: a fixed 4 x 5 board with no shift, played step by step.
TEST(PlayField, TutorialCourseJoinsAndRefusesAsScripted) {
    // Row 0 is 0 1 2 3 and row 4 is 9 1 6 5. No tile moves after a match, so the steps depend only
    // on which cells are already empty.
    board::PlayField field;
    field.Deal(4, 5, {0, 1, 2, 3, 4, 5, 3, 6, 7, 8, 8, 0, 2, 7, 9, 4, 9, 1, 6, 5});
    struct Step {
        int key;
        bool joins;
        // Number of grid points including both ends; 0 leaves it unchecked.
        size_t corners;
    };
    // The order matters. Key 6 is refused while the 5 at (3, 4) closes its corner, and key 1 while
    // the 5 at (1, 1) stands in column 1. Once the 5's are gone, 6 goes up column 3 and left, and
    // 1 joins in a straight line.
    const Step steps[] = {{8, true, 2},  {7, true, 3},  {0, true, 4}, {4, true, 4},
                          {6, false, 0}, {1, false, 0}, {5, true, 0}, {6, true, 0},
                          {1, true, 2},  {2, true, 0},  {3, true, 0}, {9, true, 0}};
    for (const Step& step : steps) {
        const board::ObjectKeyIndex* entry = field.objectKeyIndexes.Find(step.key);
        ASSERT_NE(entry, nullptr) << step.key;
        ASSERT_EQ(entry->tiles.size(), 2u);
        board::Cell& a = *entry->tiles[0]->cell;
        board::Cell& b = *entry->tiles[1]->cell;
        const board::MatchOutcome outcome = field.Match(a, b, board::SHIFT_NONE);
        EXPECT_EQ(outcome.accepted, step.joins) << "key " << step.key;
        if (step.joins) {
            ASSERT_TRUE(outcome.path.has_value()) << "key " << step.key;
            const std::vector<board::Vector2I>& points = outcome.path->GridPoints;
            EXPECT_TRUE(step.corners == 0 || points.size() == step.corners) << step.key;
            // Written as an implication: it says something only for key 0, which goes from (0, 0)
            // out to column -1, up to row 2 and right along the emptied row to (3, 2).
            EXPECT_TRUE(step.key != 0 || points[1].column == -1) << "through the ring on the left";
            EXPECT_TRUE(step.key != 4 || points[1].row == 2) << "two turns through row 2";
        }
        EXPECT_EQ(board_tools::CheckField(field), std::vector<std::string>{}) << step.key;
    }
    EXPECT_TRUE(field.objectKeyIndexes.empty());
}

}  // namespace
