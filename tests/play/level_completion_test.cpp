#include <gtest/gtest.h>

#include "play/level_end_fixture.h"
#include "storage/stored_keys.h"
#include "ui/panel_game_controller.h"

namespace {

using zunder::TestController;

TEST_F(LevelEndTest, AWinWaitsForItsStarsThenSoundsSavesAndOpensTheChest) {
    WinLevel(0, 3);
    TestController& c = controller();
    ASSERT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_FINISHED);
    EXPECT_TRUE(shell().blocker().IsShown()) << "the empty board takes no taps";
    TakeSounds();
    bool won = false;
    for (int frame = 0; frame < 200 && !won; ++frame) {
        Frames(1, kStep);
        if (Count(TakeSounds(), "win") > 0) {
            won = true;
            EXPECT_EQ(StarCounter(), StarCollected()) << "the win sounds after the last star";
            EXPECT_EQ(SavedGame()["gameFinished"], true);
            EXPECT_EQ(SavedGame()["totalStar"], 2);
        }
    }
    ASSERT_TRUE(won);
    ASSERT_TRUE(PlayUntil([&] { return chest().IsShown(); }, 0.2));
    EXPECT_EQ(chest().lblStarNumber->label()->text(), "2");
    EXPECT_EQ(chest().lblDoubleStarNumber->label()->text(), "4");
    nlohmann::ordered_json state;
    static_cast<zunder::GameScene*>(context_.scene())->AddState(state);
    EXPECT_EQ(state["starCollected"], 2);
    EXPECT_EQ(state["chestStars"], 0);
    EXPECT_NE(std::find(state["panels"].begin(), state["panels"].end(), "chest"),
              state["panels"].end());

    // Pause and the board behind the chest are out of reach.
    TapElement(c.nodes.btnPause);
    EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_FINISHED);
    EXPECT_FALSE(shell().home().IsShown());

    // Banking moves on to the next level.
    Play(0.5);
    TapElement(chest().btnCollectStar);
    ASSERT_TRUE(PlayUntil([&] { return c.currentGameIndex == 1; }, 3));
    EXPECT_FALSE(chest().IsShown());
    EXPECT_FALSE(shell().blocker().IsShown());
    EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_PLAYING);
    EXPECT_EQ(StarCollected(), 0);
    EXPECT_EQ(StarLabel(), "0");
    EXPECT_EQ(TileCount(), 2);
    EXPECT_EQ(
        context_.keyValueStore().GetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), 2);
}

TEST_F(LevelEndTest, AChestFilledByTheWinPaysBoostersThatTheBarShows) {
    context_.keyValueStore().SetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 999);
    WinLevel(0, 3);
    TestController& c = controller();
    ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
    Play(0.5);
    TapElement(chest().btnCollectStar);
    ASSERT_TRUE(PlayUntil([&] { return Shown(chest().btnCollectBonus); }, 5));
    Play(1);
    const int hints = settings().totalHint;
    TapElement(chest().btnCollectBonus);
    ASSERT_EQ(settings().totalHint, hints + 2);
    // The chest answers 0.9 s after the take; the next level follows 0.2 s later.
    Play(0.95);
    ASSERT_EQ(c.currentGameIndex, 0);
    EXPECT_EQ(c.nodes.panelGameController->btnHint.Title(), ui::UIButton::StockTitle(hints + 2));
    ASSERT_TRUE(PlayUntil([&] { return c.currentGameIndex == 1; }, 3));
    EXPECT_EQ(
        context_.keyValueStore().GetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, -1),
        0);
}

TEST_F(LevelEndTest, TheLastLevelWithoutRatingEndsInTheGrandFinishWhichStartsOver) {
    WinLevel(2, 3);
    TestController& c = controller();
    ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
    Play(0.5);
    TapElement(chest().btnCollectStar);
    ASSERT_TRUE(PlayUntil([&] { return grandFinished().IsShown(); }, 3));
    EXPECT_TRUE(shell().blocker().IsShown());
    EXPECT_EQ(c.currentGameIndex, 2) << "the index stays on the catalogue";
    Play(0.5);
    EXPECT_NEAR(grandFinished().card->localScale().x, 1, 1e-4);
    c.session.loadTextures.clear();
    TakeSounds();
    TapElement(grandFinished().btnNext);
    EXPECT_EQ(TakeSounds().front(), "button_click");
    EXPECT_FALSE(grandFinished().IsShown());
    EXPECT_FALSE(shell().blocker().IsShown());
    EXPECT_EQ(c.currentGameIndex, 0);
    EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_PLAYING);
    EXPECT_FALSE(c.session.loadTextures.empty()) << "a picture set chosen anew";
}

TEST_F(LevelEndTest, ADueRatingComesBeforeTheNextLevelAndAfterTheLastTheGrandFinish) {
    for (const int index : {5, 6}) {
        SCOPED_TRACE(index);
        context_.keyValueStore().DeleteKey(zunder::StoredKeys::LAST_LEVEL_RATING_SHOWED);
        WinLevel(index, 7);
        TestController& c = controller();
        ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
        Play(0.5);
        TapElement(chest().btnCollectStar);
        ASSERT_TRUE(PlayUntil([&] { return shell().rating().IsShown(); }, 3));
        Play(1);
        EXPECT_EQ(c.currentGameIndex, index) << "nothing dealt under the rating panel";
        TapElement(shell().rating().btnClose);
        if (index == 5) {
            EXPECT_EQ(c.currentGameIndex, 6);
            EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_PLAYING);
        } else {
            EXPECT_TRUE(grandFinished().IsShown()) << "not an empty board";
            EXPECT_EQ(c.currentGameIndex, 6);
            grandFinished().Hide();
            shell().blocker().Hide();
        }
    }
}

TEST_F(LevelEndTest, ANextButtonOffersTheDueRatingOrDealsTheNextLevel) {
    Deal(Level(2, 1, 2), {10, 10});
    Catalogue(8);
    TestController& c = controller();
    c.currentGameIndex = 5;
    c.OnButtonNextClicked();
    EXPECT_TRUE(shell().rating().IsShown());
    EXPECT_EQ(c.currentGameIndex, 5);
    TapElement(shell().rating().btnClose);
    EXPECT_EQ(c.currentGameIndex, 6);
    c.OnButtonNextClicked();
    EXPECT_FALSE(shell().rating().IsShown()) << "shown at 5, next due at 10";
    EXPECT_EQ(c.currentGameIndex, 7);
}

TEST_F(LevelEndTest, ClosingTheGameDuringTheChestLeadsPlayToTheNextLevel) {
    WinLevel(0, 3);
    ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
    StartScene();
    Catalogue(3);
    TestController& c = controller();
    TapElement(shell().home().btnPlayPause);
    Frames(2, kStep);
    EXPECT_EQ(c.currentGameIndex, 1);
    EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_PLAYING);
    EXPECT_FALSE(chest().IsShown());
}

TEST_F(LevelEndTest, PlayAfterTheWonLastLevelOrARecordPastTheEndShowsTheGrandFinish) {
    struct Case {
        const char* name;
        int savedIndex;
        bool finished;
    };
    for (const Case& k : {Case{"won last level", 2, true}, Case{"past the end", 3, false},
                          Case{"far past the end", 40, true}}) {
        SCOPED_TRACE(k.name);
        WinLevel(0, 3);
        ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
        zunder::GameOnProgress record;
        record.gameLoad = true;
        record.gameFinished = k.finished;
        record.gameLevelIndex = k.savedIndex;
        record.totalStar = 12;
        ASSERT_TRUE(zunder::RecordFile::Save(zunder::Constant::GAME_ON_PROGRESS_FILE, record));
        StartScene();
        Catalogue(3);
        TestController& c = controller();
        TapElement(shell().home().btnPlayPause);
        Frames(2, kStep);
        EXPECT_TRUE(grandFinished().IsShown());
        EXPECT_TRUE(shell().blocker().IsShown());
        EXPECT_EQ(c.session.gameBoard(), nullptr);
        EXPECT_EQ(c.currentGameIndex, 2);
        TapElement(grandFinished().btnNext);
        EXPECT_EQ(c.currentGameIndex, 0);
        EXPECT_EQ(c.session.timer.gamePlayStatus, TestController::GAME_PLAYING);
    }
}

}  // namespace
