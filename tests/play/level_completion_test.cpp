/*
 * Plays short levels to their win and checks what follows: the complete moment, the chest, a
 * rating panel when one is due, then the next level or, after the last, the grand finish. A test
 * usually calls WinLevel, which deals one pair and taps it, waits with PlayUntil for a panel, and
 * taps that panel's button. Results are read from the session, the scene's nodes, the saved game
 * record and the key-value store. Two tests start the scene again after a win to see where play
 * resumes. Where a test loops, its rounds share one fixture, so what one round leaves behind
 * matters to the next.
 */
#include <gtest/gtest.h>

#include "play/game_scene.h"
#include "play/level_end_fixture.h"
#include "storage/booster_kind.h"
#include "storage/stored_keys.h"
#include "ui/panel_game_controller.h"

namespace {

using zunder::LevelController;

// The match finishes the level's timer at once, but the win sound waits until both stars are
// counted, and by then the record is saved. One pair gives 2 stars, so the chest shows 2, or 4
// doubled.
TEST_F(LevelEndTest, AWinWaitsForItsStarsThenSoundsSavesAndOpensTheChest) {
    WinLevel(0, 3);
    LevelController& c = controller();
    ASSERT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_FINISHED);
    EXPECT_TRUE(shell().blocker().IsShown()) << "the empty board takes no taps";
    TakeSounds();
    bool won = false;
    // Frames run one at a time so that the checks see the very frame in which the win sounds; 200
    // frames of 1/64 s allow about 3.1 s.
    for (int frame = 0; frame < 200 && !won; ++frame) {
        Frames(1, kStep);
        if (Count(TakeSounds(), "win") > 0) {
            won = true;
            EXPECT_EQ(StarCounter(), StarCollected()) << "the win sounds after the last star";
            EXPECT_EQ(SavedGame()["gameFinished"], true);
            EXPECT_EQ(SavedGame()["totalStar"], 2);
        }
    }
    // The checks in the loop run only once the sound is heard, so without this a win that never
    // sounded would skip them unnoticed.
    ASSERT_TRUE(won);
    ASSERT_TRUE(PlayUntil([&] { return chest().IsShown(); }, 1.5));
    EXPECT_EQ(chest().lblStarNumber->label()->text(), "2");
    EXPECT_EQ(chest().lblDoubleStarNumber->label()->text(), "4");
    nlohmann::ordered_json state;
    static_cast<zunder::GameScene*>(context_.scene())->AddState(state);
    EXPECT_EQ(state["starCollected"], 2);
    EXPECT_EQ(state["chestStars"], 0);
    EXPECT_NE(std::find(state["panels"].begin(), state["panels"].end(), "chest"),
              state["panels"].end());

    // Pause and the board behind the chest are out of reach.
    TapElement(scene().nodes().btnPause);
    // The tap goes through the input router and lands on whatever lies in front of the button; had
    // it reached pause, the home panel would have come up.
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_FINISHED);
    EXPECT_FALSE(shell().home().IsShown());

    // Banking moves on to the next level.
    Play(0.5);
    TapElement(chest().btnCollectStar);
    ASSERT_TRUE(PlayUntil([&] { return c.session().currentGameIndex == 1; }, 3));
    EXPECT_FALSE(chest().IsShown());
    EXPECT_FALSE(shell().blocker().IsShown());
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    EXPECT_EQ(StarCollected(), 0);
    EXPECT_EQ(StarLabel(), "0");
    // The won pair is gone, so two tiles mean that the next 2 x 1 level of the catalogue was
    // really dealt.
    EXPECT_EQ(TileCount(), 2);
    EXPECT_EQ(
        context_.keyValueStore().GetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 0), 2);
}

// A won level has a moment of its own before the chest: its number, its stars flying into
// the total, the time left; about 1.2 s, then the chest as before.
TEST_F(LevelEndTest, AWinHasItsMomentWithTheLevelItsStarsAndTheTimeLeftThenTheChest) {
    // A stored total of 40 tells the running total, 40 + 2 = 42, apart from the level's own 2
    // stars.
    context_.keyValueStore().SetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 40);
    WinLevel(0, 3);
    ASSERT_TRUE(PlayUntil([&] { return Count(TakeSounds(), "win") > 0; }, 3));
    zunder::LevelCompleteMoment& moment = controller().completeMoment();
    ASSERT_TRUE(PlayUntil([&] { return moment.Shown(); }, 0.1));
    const engine::Node& panel = *scene().nodes().levelComplete;
    const auto text = [&](const char* path) { return panel.Find(path)->label()->text(); };
    EXPECT_EQ(text("card/lbTitle"), "Level 1 complete");
    EXPECT_EQ(text("card/lbStars"), "+2");
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the time itself open.
    EXPECT_EQ(text("card/lbTimeLeft").rfind("Time left ", 0), 0u) << text("card/lbTimeLeft");
    nlohmann::ordered_json state;
    static_cast<zunder::GameScene*>(context_.scene())->AddState(state);
    const auto panels = state["panels"].get<std::vector<std::string>>();
    EXPECT_NE(std::find(panels.begin(), panels.end(), "levelComplete"), panels.end());
    EXPECT_FALSE(chest().IsShown());
    // This stops inside the moment of about 1.2 s: the total must be complete while the card still
    // shows, and the chest then has 0.5 s to come in.
    Play(0.9);
    EXPECT_EQ(text("card/lbTotal"), "42") << "the stars have landed in the total";
    EXPECT_TRUE(moment.Shown());
    ASSERT_TRUE(PlayUntil([&] { return chest().IsShown(); }, 0.5));
    EXPECT_FALSE(moment.Shown());
    EXPECT_EQ(SavedGame()["gameFinished"], true) << "the win was recorded at the win";
}

// A tap on the moment or Escape ends it at once and the chest follows.
TEST_F(LevelEndTest, TheCompleteMomentEndsAtATapOrEscape) {
    for (const bool tap : {true, false}) {
        SCOPED_TRACE(tap ? "tap" : "escape");
        WinLevel(0, 3);
        zunder::LevelCompleteMoment& moment = controller().completeMoment();
        ASSERT_TRUE(PlayUntil([&] { return moment.Shown(); }, 3));
        Play(0.2);
        if (tap) {
            TapElement(scene().nodes().levelComplete);
        } else {
            context_.input().KeyDown(engine::Key::Back);
        }
        // The 0.2 s already played and the 0.2 s allowed here stay well below the 1.2 s the moment
        // takes by itself, so a chest this early means that the input ended it.
        ASSERT_TRUE(PlayUntil([&] { return chest().IsShown(); }, 0.2));
        EXPECT_FALSE(moment.Shown());
        // Banking closes the chest, so the second round's deal does not start underneath it.
        TapElement(chest().btnCollectStar);
        ASSERT_TRUE(PlayUntil([&] { return !chest().IsShown(); }, 3));
    }
}

TEST_F(LevelEndTest, AChestFilledByTheWinPaysBoostersThatTheBarShows) {
    // The win's 2 stars bring the stored 999 to 1001, which is enough for the chest to offer its
    // bonus after the stars are collected.
    context_.keyValueStore().SetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, 999);
    WinLevel(0, 3);
    LevelController& c = controller();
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
    // 0.95 s falls between the chest's answer at 0.9 s and the next level at about 1.1 s. The bar
    // must therefore show the new hints while the won level is still current; a bar refreshed only
    // by the next deal would fail here.
    ASSERT_EQ(c.session().currentGameIndex, 0);
    EXPECT_EQ(scene().nodes().panelGameController->Button(zunder::BoosterKind::HINT).Title(),
              ui::UIButton::StockTitle(hints + 2));
    ASSERT_TRUE(PlayUntil([&] { return c.session().currentGameIndex == 1; }, 3));
    // The default of -1 tells a stored 0 from a missing key. The total of 1001 ends at 0, so no
    // star is carried over into the next chest.
    EXPECT_EQ(
        context_.keyValueStore().GetInt(zunder::StoredKeys::OPEN_CHEST_ACCUMLATION_STAR_KEY, -1),
        0);
}

TEST_F(LevelEndTest, TheLastLevelWithoutRatingEndsInTheGrandFinishWhichStartsOver) {
    // Index 2 is the last of three levels, so there is nothing left to deal after the chest.
    WinLevel(2, 3);
    LevelController& c = controller();
    ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
    Play(0.5);
    TapElement(chest().btnCollectStar);
    ASSERT_TRUE(PlayUntil([&] { return grandFinished().IsShown(); }, 3));
    EXPECT_TRUE(shell().blocker().IsShown());
    EXPECT_EQ(c.session().currentGameIndex, 2) << "the index stays on the catalogue";
    Play(0.5);
    EXPECT_NEAR(grandFinished().card->localScale().x, 1, 1e-4);
    // Emptied by hand, because the old pictures would otherwise satisfy the last check even if
    // starting over loaded none.
    c.session().loadTextures.clear();
    TakeSounds();
    TapElement(grandFinished().btnNext);
    EXPECT_EQ(TakeSounds().front(), "button_click");
    EXPECT_FALSE(grandFinished().IsShown());
    EXPECT_FALSE(shell().blocker().IsShown());
    EXPECT_EQ(c.session().currentGameIndex, 0);
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    EXPECT_FALSE(c.session().loadTextures.empty()) << "a picture set chosen anew";
}

TEST_F(LevelEndTest, ADueRatingComesBeforeTheNextLevelAndAfterTheLastTheGrandFinish) {
    // In a catalogue of seven, index 5 still has a level after it and index 6 has none, so closing
    // the same rating panel must lead to two different places.
    for (const int index : {5, 6}) {
        SCOPED_TRACE(index);
        // The rating shown in the first round is remembered under this key and would keep the
        // panel from coming up in the second.
        context_.keyValueStore().DeleteKey(zunder::StoredKeys::LAST_LEVEL_RATING_SHOWED);
        WinLevel(index, 7);
        LevelController& c = controller();
        ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
        Play(0.5);
        TapElement(chest().btnCollectStar);
        ASSERT_TRUE(PlayUntil([&] { return shell().rating().IsShown(); }, 3));
        // A full second gives a next level that did not wait for the rating panel time to appear
        // and be caught.
        Play(1);
        EXPECT_EQ(c.session().currentGameIndex, index) << "nothing dealt under the rating panel";
        TapElement(shell().rating().btnClose);
        if (index == 5) {
            EXPECT_EQ(c.session().currentGameIndex, 6);
            EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
        } else {
            EXPECT_TRUE(grandFinished().IsShown()) << "not an empty board";
            EXPECT_EQ(c.session().currentGameIndex, 6);
            grandFinished().Hide();
            shell().blocker().Hide();
        }
    }
}

TEST_F(LevelEndTest, ANextButtonOffersTheDueRatingOrDealsTheNextLevel) {
    DealDrawn({"AA"});
    // Eight levels keep index 7, where the test ends, inside the catalogue.
    Catalogue(8);
    LevelController& c = controller();
    c.session().currentGameIndex = 5;
    c.OnButtonNextClicked();
    EXPECT_TRUE(shell().rating().IsShown());
    EXPECT_EQ(c.session().currentGameIndex, 5);
    TapElement(shell().rating().btnClose);
    EXPECT_EQ(c.session().currentGameIndex, 6);
    c.OnButtonNextClicked();
    EXPECT_FALSE(shell().rating().IsShown()) << "shown at 5, next due at 10";
    EXPECT_EQ(c.session().currentGameIndex, 7);
}

TEST_F(LevelEndTest, ClosingTheGameDuringTheChestLeadsPlayToTheNextLevel) {
    WinLevel(0, 3);
    ASSERT_TRUE(PlayUntil([&] { return ChestWaiting(); }));
    StartScene();
    Catalogue(3);
    LevelController& c = controller();
    // The record was saved as finished at the win, so play goes on to index 1 although the chest
    // was never collected, instead of bringing back the emptied level 0.
    TapElement(shell().home().btnPlayPause);
    Frames(2, kStep);
    EXPECT_EQ(c.session().currentGameIndex, 1);
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    EXPECT_FALSE(chest().IsShown());
}

TEST_F(LevelEndTest, PlayAfterTheWonLastLevelOrARecordPastTheEndShowsTheGrandFinish) {
    struct Case {
        const char* name;
        int savedIndex;
        bool finished;
    };
    // With three levels, a won index 2 leads to 3, which is past the end; 3 and 40 are past it
    // already, whether the record says finished or not.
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
        // The win writes the same file, so this record has to be saved after it, and before the
        // scene starts again and Play reads it.
        ASSERT_TRUE(zunder::RecordFile::Save(zunder::Constant::GAME_ON_PROGRESS_FILE, record));
        StartScene();
        Catalogue(3);
        LevelController& c = controller();
        TapElement(shell().home().btnPlayPause);
        Frames(2, kStep);
        EXPECT_TRUE(grandFinished().IsShown());
        EXPECT_TRUE(shell().blocker().IsShown());
        EXPECT_EQ(c.session().gameBoard(), nullptr);
        // Whatever index was recorded, the session is held at the last level, 2, so 40 never
        // becomes the current index.
        EXPECT_EQ(c.session().currentGameIndex, 2);
        TapElement(grandFinished().btnNext);
        EXPECT_EQ(c.session().currentGameIndex, 0);
        EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    }
}

}  // namespace
