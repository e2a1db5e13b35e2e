/*
 * Checks bombs that count down on a level's tiles, from the choice of a cell to the burst or the
 * match that removes them. The first test asks CollectEdgeCell and ChooseBombCell directly on a
 * bare PlayField; the others deal a level and let Play move time on. A bomb waits in the session's
 * boomMaps until its second comes; if it finds a cell it then appears in arrayBomb and spawnBomb,
 * and a burst or a match takes it out of both. Bursts are told by sound, so Listen has to gather
 * the sounds before Burst is asked.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "board/play_field.h"
#include "play/bomb_placement.h"
#include "play/level_play_fixture.h"
#include "play/saved_game.h"

namespace {

using zunder::BombController;
using zunder::BoomMap;
using zunder::LevelController;
using Lost = ui::PanelLostController;

// Edge rings on full boards: the ring's own cells, each once. A ring as deep as half the
// columns, or below the board's rows, is dropped; on a low board a deep ring is the middle
// row, or the two rows it reaches.
TEST(CollectEdgeCell, ListsEachCellOfTheRingOnceAndDropsOnlyRingsOffTheBoard) {
    // The expected count follows from the ring's outline. On 6x8, ring 1 is the border of the
    // inner 4x6 block: 2*4 + 2*6 - 4 = 16. On 8x3, ring 2 keeps columns 2 to 5 on rows 2 and 0,
    // which makes 8.
    struct Case {
        int columns, rows, ring;
        size_t cells;
    };
    for (const Case c : {Case{6, 8, 0, 24}, Case{6, 8, 1, 16}, Case{6, 8, 2, 8}, Case{6, 8, 3, 0},
                         Case{8, 5, 1, 14}, Case{8, 5, 2, 4}, Case{8, 5, 4, 0}, Case{8, 3, 1, 6},
                         Case{8, 3, 2, 8}, Case{8, 2, 1, 12}, Case{8, 2, 2, 0}, Case{8, 2, 0, 16},
                         Case{8, 1, 0, 8}, Case{6, 8, -1, 0}}) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows) + " ring " +
                     std::to_string(c.ring));
        board::PlayField field;
        std::vector<int> keys(static_cast<size_t>(c.columns * c.rows));
        // Halving the index gives the keys 10, 10, 11, 11 and so on, so each key comes twice; the
        // cell counts of these boards are all even.
        for (size_t i = 0; i < keys.size(); ++i) keys[i] = 10 + static_cast<int>(i / 2);
        field.Deal(c.columns, c.rows, keys);
        const auto cells = zunder::CollectEdgeCell(field.gameBoard(), c.ring);
        EXPECT_EQ(cells.size(), c.cells);
        std::set<const board::Cell*> unique(cells.begin(), cells.end());
        EXPECT_EQ(unique.size(), cells.size()) << "no cell twice";
        for (const board::Cell* cell : cells) {
            // Distance to the nearer side column. A ring may reach further in along its top and
            // bottom rows, so this is only a lower bound; the row decides the rest.
            const int column = std::min(cell->Column, c.columns - 1 - cell->Column);
            EXPECT_GE(column, c.ring) << cell->Column << "," << cell->Row;
            // While the ring is less than half as deep as the board is high, the nearest border
            // lies exactly ring cells away. Beyond that its two rows have crossed over: on 8x2,
            // ring 1 takes rows 1 and 0, both of them on the border, so the distance would be 0
            // and only the row numbers can be checked.
            if (2 * c.ring < c.rows) {
                const int ring = std::min({column, cell->Row, c.rows - 1 - cell->Row});
                EXPECT_EQ(ring, c.ring) << cell->Column << "," << cell->Row;
            } else {
                EXPECT_TRUE(cell->Row == c.ring || cell->Row == c.rows - 1 - c.ring)
                    << cell->Column << "," << cell->Row;
            }
        }
        // A bomb for the ring lands on one of its cells, or is dropped when it has none.
        BoomMap bomb;
        // Ring 0 is asked for by its named mode; a deeper ring is its own mode number, so ring 2
        // is genMode 2.
        bomb.genMode = c.ring == 0 ? BoomMap::BOOM_ON_EDGE : c.ring;
        const board::Cell* chosen =
            zunder::ChooseBombCell(field.gameBoard(), field.objectKeyIndexes, bomb);
        EXPECT_EQ(chosen != nullptr, c.cells > 0);
        if (chosen) {
            EXPECT_TRUE(unique.count(chosen));
        }
    }
}

// A level of the game scene with bombs, played on the fake clock.
class BombsTest : public LevelStatesTest {
  protected:
    // timeSpawn is the second of play at which the bomb is placed, timeLength the full span its
    // bar is measured against and timeRemain what is left of it at placement. Bomb(2, 10, 4)
    // appears after two seconds with four of ten to go.
    static BoomMap Bomb(int timeSpawn, int timeLength, int timeRemain, int genMode = 0) {
        BoomMap bomb;
        bomb.timeSpawn = timeSpawn;
        bomb.timeLength = timeLength;
        bomb.timeRemain = timeRemain;
        bomb.genMode = genMode;
        return bomb;
    }
    // The default limit of 120 seconds outlasts the bombs' countdowns, so the level's own clock
    // does not end a test early. The sounds of the deal are taken and dropped, so later checks
    // hear only what play causes.
    void DealBombs(std::vector<BoomMap> bombs, int columns = 4, int rows = 4, int limit = 120) {
        zunder::GameLevel level = Level(columns, rows, 2);
        level.limitTime = limit;
        level.boomMaps = std::move(bombs);
        Deal(level);
        TakeSounds();
    }
    zunder::LevelSession& session() { return controller().session(); }
    BombController& BombAt(size_t i) {
        return Require(controller().bombs().ControllerAt(i), "bomb object");
    }
    // The cell under the first bomb, and a pair that takes it off the board, if any.
    const board::PairMatch* PairWith(const board::Cell* cell) {
        for (const board::PairMatch& pair : Pairs())
            if (pair.minCell == cell || pair.maxCell == cell) return &pair;
        return nullptr;
    }
    // Looks only at sounds already gathered, and stays true after one burst until the list is
    // cleared.
    bool Burst() { return std::count(sounds.begin(), sounds.end(), "bomb_fire") > 0; }
    void Listen() {
        for (auto& s : TakeSounds()) sounds.push_back(s);
    }
    std::vector<std::string> sounds;
};

// Placed at 1 s with ten seconds left, the bomb is due at 11 s. The checks stand at 10.9 s and
// 11.1 s, just either side of it.
TEST_F(BombsTest, AFullBombShowsItsBarAfterASecondAndBurstsAfterItsLengthThenTheLostPanel) {
    DealBombs({Bomb(1, 10, 10)});
    Play(1);
    ASSERT_EQ(session().arrayBomb.size(), 1u);
    BombController& bomb = BombAt(0);
    EXPECT_FALSE(bomb.progressRenderer->activeSelf()) << "the bar waits for the first second";
    EXPECT_EQ(bomb.node().parent(), controller().deal().NodeOf(*bomb.tile)) << "it rides its tile";
    Play(1);
    EXPECT_TRUE(bomb.progressRenderer->activeSelf());
    // Nine of ten seconds are left, so the bar is drawn at 0.9.
    EXPECT_FLOAT_EQ(bomb.DrawnWidth(), 0.9f);
    EXPECT_EQ(session().spawnBomb.front()->timeRemain, 9);
    Play(8.9);
    Listen();
    EXPECT_FALSE(Burst());
    Play(0.2);
    Listen();
    EXPECT_TRUE(Burst());
    EXPECT_TRUE(session().arrayBomb.empty());
    EXPECT_TRUE(session().spawnBomb.empty());
    EXPECT_EQ(session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PAUSE);
    EXPECT_TRUE(shell().blocker().IsShown()) << "the loss is final from the burst on";
    EXPECT_FALSE(shell().lost().IsShown());
    // The save is already marked as not loadable at the burst, about a second before the lost
    // panel appears.
    EXPECT_EQ(SavedGame()["gameLoad"], false);
    Play(1.05);
    ASSERT_TRUE(shell().lost().IsShown());
    EXPECT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_BOMB);
    EXPECT_EQ(TileCount(), 16) << "the tile under the bomb stays";
}

// A bomb reads at a glance: its bar is at least a fifth of the tile's height and carries
// the seconds left; in the last three seconds it turns red, throbs and ticks once a
// second.
TEST_F(BombsTest, TheBarIsAFifthOfTheTileWithTheSecondsAndTheLastThreeThrobAndTick) {
    DealBombs({Bomb(1, 6, 6)});
    Play(2);
    ASSERT_EQ(session().arrayBomb.size(), 1u);
    BombController& bomb = BombAt(0);
    const engine::Node& bar = *bomb.progressBarBg;
    const engine::Node& tile = *bomb.node().parent();
    const float barHeight = bar.sprite()->WorldSize().y * bar.localScale().y;
    EXPECT_GE(barHeight, 0.2f * tile.sprite()->WorldSize().y);
    EXPECT_EQ(bomb.ShownNumber(), 5);
    Listen();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "time_tick"), 0);
    const float calm = bomb.icon->localScale().x;
    // A set keeps each different scale once, so an icon that stands still leaves a single value in
    // it.
    std::set<float> scales;
    for (int i = 0; i < 40; ++i) {
        Play(0.05);
        scales.insert(bomb.icon->localScale().x);
    }
    EXPECT_EQ(scales, std::set<float>{calm}) << "no throb while seconds are left";
    Play(1);
    EXPECT_EQ(bomb.ShownNumber(), 3);
    scales.clear();
    for (int i = 0; i < 40; ++i) {
        Play(0.05);
        scales.insert(bomb.icon->localScale().x);
    }
    // The set is ordered, so its last element is the largest scale seen.
    EXPECT_GT(*scales.rbegin(), calm * 1.05f) << "the bomb throbs";
    EXPECT_EQ(bomb.ShownNumber(), 1);
    Listen();
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "time_tick"), 3) << "3, 2 and 1";
}

// On a small window the tiles of a large board are too small for digits: the bar alone
// tells the time there.
TEST_F(BombsTest, TheSecondsShowOnlyOnTilesLargeEnoughToReadThem) {
    struct Case {
        engine::Vec2 window;
        int columns, rows;
        bool number;
    };
    for (const Case c : {Case{{720, 1280}, 4, 4, true}, Case{{360, 640}, 9, 16, false}}) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        context_.screen().SetWindowSize(c.window);
        DealBombs({Bomb(0, 30, 30)}, c.columns, c.rows);
        Play(2.5);
        ASSERT_EQ(session().arrayBomb.size(), 1u);
        EXPECT_TRUE(BombAt(0).progressRenderer->activeSelf());
        // A negative ShownNumber means that no digits are drawn.
        EXPECT_EQ(BombAt(0).ShownNumber() >= 0, c.number);
    }
}

// The bar is measured against the full length and not against the time left at placement: after
// one second three of ten remain, hence 0.3 and not 0.75.
TEST_F(BombsTest, ABombWithFourOfTenSecondsLeftGoesOffFourSecondsAfterItIsPlaced) {
    DealBombs({Bomb(2, 10, 4)});
    Play(2);
    ASSERT_EQ(session().arrayBomb.size(), 1u);
    EXPECT_FALSE(BombAt(0).progressRenderer->activeSelf()) << "the bar waits for the first second";
    Play(1);
    EXPECT_TRUE(BombAt(0).progressRenderer->activeSelf());
    EXPECT_FLOAT_EQ(BombAt(0).DrawnWidth(), 0.3f);
    Play(2.9);
    Listen();
    EXPECT_FALSE(Burst());
    Play(0.2);
    Listen();
    EXPECT_TRUE(Burst());
}

TEST_F(BombsTest, MatchingTheBombsTileASecondBeforeItWouldGoOffDefusesIt) {
    DealBombs({Bomb(1, 5, 5)});
    Play(1.01);
    ASSERT_EQ(session().arrayBomb.size(), 1u);
    board::Cell* cell = BombAt(0).tile->cell;
    const board::PairMatch* pair = PairWith(cell);
    if (!pair) GTEST_SKIP() << "the bomb's tile has no pair on this deal";
    // Copied before play goes on, so both cells are still at hand once the first tap and the match
    // have changed the board.
    const board::PairMatch chosen = *pair;
    Play(3.5);
    TapCell(chosen.minCell->Column, chosen.minCell->Row);
    TapCell(chosen.maxCell->Column, chosen.maxCell->Row);
    EXPECT_TRUE(session().arrayBomb.empty());
    EXPECT_TRUE(session().spawnBomb.empty());
    // Longer than the bomb's whole length, so a countdown still running would be heard.
    Play(5);
    Listen();
    EXPECT_FALSE(Burst());
    EXPECT_EQ(session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
}

TEST_F(BombsTest, AMinuteInTheBackgroundDoesNotAdvanceABomb) {
    DealBombs({Bomb(1, 10, 10)});
    Play(3);
    ASSERT_EQ(session().spawnBomb.size(), 1u);
    const int before = session().spawnBomb.front()->timeRemain;
    controller().OnApplicationPause(true);
    // Sixty frames of one second each, far more than the roughly eight seconds the bomb has left.
    Frames(60, 1.0);
    controller().OnApplicationPause(false);
    Play(0.5);
    // timeRemain steps in whole seconds, so the half second played after the return does not
    // change it yet.
    EXPECT_EQ(session().spawnBomb.front()->timeRemain, before);
    EXPECT_EQ(session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
}

// The level's five seconds end first, while the bomb is due at 9 s. It keeps counting behind the
// open panel, and its burst switches that panel from the time mode to the bomb mode.
TEST_F(BombsTest, WhenTimeIsUpABombStillCountsAndItsBurstShowsTheBombPanel) {
    DealBombs({Bomb(1, 8, 8)}, 4, 4, 5);
    Play(5.1);
    ASSERT_TRUE(shell().lost().IsShown());
    EXPECT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_TIME);
    Play(5);
    Listen();
    EXPECT_TRUE(Burst());
    EXPECT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_BOMB);
}

TEST_F(BombsTest, PlacementFollowsTheBombsMode) {
    // A fixed cell that holds a tile takes the bomb; an empty one, or one off the board,
    // drops it; an edge ring too deep drops it.
    DealBombs({Bomb(1, 30, 30, BoomMap::BOOM_FIX_POSITION), Bomb(1, 30, 30, 2),
               Bomb(1, 30, 30, BoomMap::BOOM_ON_EDGE), Bomb(1, 30, 30, BoomMap::BOOM_IN_EDGE)},
              6, 8);
    // Bomb() sets no position, so the fixed cells are filled in after the deal, while the bombs
    // are still waiting.
    session().boomMaps[0].position = board::Vector2I(3, 4);
    const board::PairMatch first = FirstPair();
    session().boomMaps.push_back(Bomb(1, 30, 30, BoomMap::BOOM_FIX_POSITION));
    session().boomMaps.back().position = first.minCell->Position();
    session().boomMaps.push_back(Bomb(1, 30, 30, BoomMap::BOOM_FIX_POSITION));
    // Columns run from 0 to 5 here, so column 6 is just off the board.
    session().boomMaps.back().position = board::Vector2I(6, 0);
    session().boomMaps.push_back(Bomb(1, 30, 30, 3));
    // The pair has to go before the bombs fall due at one second; only then is the fifth bomb's
    // fixed cell empty when it is tried.
    TapCell(first.minCell->Column, first.minCell->Row);
    TapCell(first.maxCell->Column, first.maxCell->Row);
    Play(1.5);
    EXPECT_TRUE(session().boomMaps.empty()) << "every due bomb leaves the waiting list";
    std::vector<board::Vector2I> cells;
    for (size_t i = 0; i < session().arrayBomb.size(); ++i)
        cells.push_back(BombAt(i).tile->cell->Position());
    // Seven bombs were due and three are dropped. The four left keep the order of the waiting
    // list, which the checks by index rely on.
    ASSERT_EQ(cells.size(), 4u) << "the empty cell, the cell off the board and ring 3 drop";
    EXPECT_EQ(cells[0], board::Vector2I(3, 4));
    // Distance to the nearest border of the 6x8 board, whose last column is 5 and last row 7: cell
    // (2, 3) gives 2.
    const auto ring = [](board::Vector2I p) {
        return std::min({p.column, p.row, 5 - p.column, 7 - p.row});
    };
    for (const auto& p : cells) EXPECT_NE(p, first.minCell->Position());
    EXPECT_EQ(ring(cells[1]), 2);
    EXPECT_EQ(ring(cells[2]), 0);
    EXPECT_EQ(ring(cells[3]), 1);
}

TEST_F(BombsTest, ABombRidesItsTileWhenTilesSlide) {
    for (int scroll : {1, 5}) {
        SCOPED_TRACE("shift rule " + std::to_string(scroll));
        zunder::GameLevel level = Level(6, 6, 2, scroll);
        level.boomMaps = {Bomb(1, 60, 60)};
        Deal(level);
        Play(1.01);
        ASSERT_EQ(session().arrayBomb.size(), 1u);
        BombController& bomb = BombAt(0);
        board::TileGO* tile = bomb.tile;
        // Match pairs away from the bomb until its tile has moved.
        bool moved = false;
        for (int i = 0; i < 12 && !moved; ++i) {
            const board::Cell* before = tile->cell;
            const board::PairMatch* pair = nullptr;
            // A pair that includes the bomb's own tile would defuse it, so such pairs are passed
            // over.
            for (const board::PairMatch& p : Pairs())
                if (p.minCell != before && p.maxCell != before) {
                    pair = &p;
                    break;
                }
            if (!pair) break;
            const board::PairMatch chosen = *pair;
            TapCell(chosen.minCell->Column, chosen.minCell->Row);
            TapCell(chosen.maxCell->Column, chosen.maxCell->Row);
            // Gives the slide time to finish before the tile's cell is compared.
            Play(0.5);
            moved = tile->cell != before;
        }
        ASSERT_TRUE(moved);
        ASSERT_EQ(session().arrayBomb.size(), 1u);
        EXPECT_EQ(bomb.node().parent(), controller().deal().NodeOf(*tile));
        EXPECT_EQ(bomb.tile->cell, tile->cell);
    }
}

TEST_F(BombsTest, ABombRidesItsTileThroughAReshuffleAndIsSavedWhereItLands) {
    DealBombs({Bomb(1, 60, 60)}, 6, 6);
    Play(1.01);
    ASSERT_EQ(session().arrayBomb.size(), 1u);
    BombController& bomb = BombAt(0);
    board::TileGO* tile = bomb.tile;
    for (int i = 0; i < 10 && tile->cell == bomb.tile->cell; ++i) {
        const board::Cell* before = tile->cell;
        // A reshuffle can leave the tile on its old cell, so it is repeated, up to ten times,
        // until the tile has moved.
        session().playField->RerandomTilesOnNoMatchFound();
        Play(0.5);
        if (tile->cell != before) break;
    }
    EXPECT_EQ(bomb.node().parent(), controller().deal().NodeOf(*tile));
    const engine::Vec3 drawn = bomb.node().WorldPosition();
    EXPECT_NEAR(drawn.x, tile->position.x, 1e-3);
    EXPECT_NEAR(drawn.y, tile->position.y, 1e-3);
    const auto saved = controller().saved().GenBoomMaps();
    ASSERT_FALSE(saved.empty());
    // The bomb was dealt without a fixed cell, yet the saved record names the one its tile now
    // holds, so a reload can put it back there.
    EXPECT_EQ(saved.front().position, tile->cell->Position());
}

// Both bombs are placed at 1 s and run out at 4 s. The first burst halts the bombs, so the second
// is left with its time up until the video lets play continue.
TEST_F(BombsTest, ABombThatRanOutInTheSameFrameGoesOffAsSoonAsBombsResume) {
    DealBombs({Bomb(1, 3, 3), Bomb(1, 3, 3)});
    Play(4.1);
    Listen();
    ASSERT_TRUE(Burst());
    EXPECT_EQ(session().arrayBomb.size(), 1u) << "the second one was halted by the first";
    Play(1);
    ASSERT_TRUE(shell().lost().IsShown());
    // Drops the first burst, so the next Burst can only be about the second bomb.
    sounds.clear();
    WatchVideo(true);
    EXPECT_FALSE(shell().lost().IsShown());
    Play(0.05);
    Listen();
    EXPECT_TRUE(Burst()) << "the halted bomb goes off with the first resumed frame";
    EXPECT_TRUE(session().arrayBomb.empty());
    EXPECT_EQ(session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PAUSE);
    Play(1.05);
    ASSERT_TRUE(shell().lost().IsShown());
    EXPECT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_BOMB);
    // A second continue plays on: no bomb is left.
    WatchVideo(true);
    sounds.clear();
    Play(2);
    Listen();
    EXPECT_FALSE(Burst());
    EXPECT_EQ(session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
}

}  // namespace
