#include <gtest/gtest.h>

#include "play/level_end_fixture.h"

namespace {

using zunder::LevelController;

TEST_F(LevelEndTest, NeighboursGiveTwoStarsThatCountOneByOneWithTheBubbleWhateverTheSwitch) {
    for (const bool soundOn : {true, false}) {
        SCOPED_TRACE(soundOn);
        DealDrawn({"AABB"});
        settings().soundEnable = soundOn;
        TakeSounds();
        TapCell(0, 0);
        TapCell(1, 0);
        EXPECT_EQ(StarCollected(), 2) << "counted when the match is made";
        EXPECT_EQ(StarCounter(), 0);
        EXPECT_EQ(StarLabel(), "0");
        // Pop-up, rest and flight take 0.9 s; both end stars fly together.
        Play(0.85);
        EXPECT_EQ(StarCounter(), 0);
        Play(0.1);
        EXPECT_EQ(StarCounter(), 2);
        EXPECT_EQ(StarLabel(), "2");
        EXPECT_EQ(Count(TakeSounds(), "bubble_popping"), 2);
    }
}

TEST_F(LevelEndTest, APathOfNineStepsGivesTenStars) {
    // The four inner pairs go first; the outer pair then joins along the emptied row.
    DealDrawn({"ABBCCDDEEA"});
    for (int column = 1; column < 9; column += 2) {
        TapCell(column, 0);
        TapCell(column + 1, 0);
    }
    ASSERT_EQ(StarCollected(), 8);
    TapCell(0, 0);
    TapCell(9, 0);
    EXPECT_EQ(StarCollected(), 18);
    Play(2);
    EXPECT_EQ(StarCounter(), 18);
}

TEST_F(LevelEndTest, APauseWithStarsInFlightSavesThemAndTheirLateArrivalsDoNotCount) {
    DealDrawn({"CCDD", "AABB"});
    LevelController& c = controller();
    Play(2);  // time used, so the level is worth restoring
    TapCell(0, 0);
    TapCell(1, 0);
    ASSERT_EQ(StarCounter(), 0);
    TapElement(scene().nodes().btnPause);
    EXPECT_EQ(SavedGame()["totalStar"], 2) << "the stars still flying are the level's";
    TapElement(shell().home().btnPlayPause);
    Frames(2, kStep);
    ASSERT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    EXPECT_EQ(StarCounter(), 2);
    Play(2);
    EXPECT_EQ(StarCounter(), 2) << "the paused deal's stars land without counting again";
    EXPECT_EQ(StarLabel(), "2");

    // A match and at once a fresh deal: its counters stay at 0.
    TapCell(2, 0);
    TapCell(3, 0);
    TapElement(scene().nodes().btnPause);
    TapElement(shell().home().btnReplay);
    Play(2);
    EXPECT_EQ(StarCollected(), 0);
    EXPECT_EQ(StarCounter(), 0);
}

TEST_F(LevelEndTest, ManyFastMatchesNeverRelaunchAStarInFlight) {
    Deal(Level(8, 10, 2));
    LevelController& c = controller();
    int matches = 0;
    // A match every frame while pairs are left; every star launched must count once.
    while (!Pairs().empty() && matches < 30) {
        const board::PairMatch pair = FirstPair();
        const int before = StarCollected();
        // Cells, not tiles: a reshuffle's tiles are still sliding to theirs.
        TapAt(WindowOf(CellCentre(8, 10, {pair.minCell->Column, pair.minCell->Row})));
        TapAt(WindowOf(CellCentre(8, 10, {pair.maxCell->Column, pair.maxCell->Row})));
        ASSERT_GT(StarCollected(), before);
        ++matches;
        ASSERT_LE(c.stars().StarsInFlight(), c.stars().PoolSize());
    }
    ASSERT_GE(matches, 20);
    Play(3);
    EXPECT_EQ(StarCounter(), StarCollected());
    EXPECT_EQ(c.stars().StarsInFlight(), 0);
    const int pool = c.stars().PoolSize();
    // The pool only grows, and a second round is served by it.
    DealDrawn({"AABB"});
    TapCell(0, 0);
    TapCell(1, 0);
    EXPECT_EQ(c.stars().PoolSize(), pool);
}

}  // namespace
