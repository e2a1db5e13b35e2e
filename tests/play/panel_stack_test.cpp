/*
 * Checks which panel stands in front of the board, and so receives input, when the player acts
 * during something the game has timed itself: a calendar about to open, a burst, flying stars, a
 * video. The tests read the scene's panel stack, tap or call handlers at chosen moments, and then
 * look at the level's status and the saved record. Closing and restarting the game are imitated by
 * pausing the input for a frame and starting the scene again. Several tests count seconds from the
 * deal, so bomb times and level limits are chosen to overlap in a certain order.
 */
#include "ui/panel_stack.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "play/bomb_controller.h"
#include "play/level_end_fixture.h"
#include "rewards/daily_reward_controller.h"
#include "rewards/reward_panels.h"
#include "storage/booster_kind.h"
#include "ui/panel_game_controller.h"

namespace {

namespace BoosterKind = zunder::BoosterKind;

using zunder::LevelController;
using Lost = ui::PanelLostController;

// What stands in front of the board, asked of the scene's one stack of panels, with the
// player acting in the middle of the game's own timed moments.
class PanelStackTest : public LevelEndTest {
  protected:
    // Looks the scene up at each call instead of keeping a reference, so the answer is right after
    // a restart as well. The cast requires the current scene to be the game scene.
    const ui::PanelStack& Stack() {
        return static_cast<zunder::GameScene*>(context_.scene())->panels();
    }
    // The names run from back to front: in "home", "daily" the calendar is the one on top.
    std::vector<std::string> Panels() { return Stack().Names(); }
    bool PanelShown(const std::string& name) { return Stack().IsShown(name); }
    int Status() { return controller().session().timer.gamePlayStatus; }
    rewards::RewardPanels& Rewards() { return scene().rewards(); }
    ui::PanelGameController& Bar() { return *scene().nodes().panelGameController; }
    zunder::LevelSession& Session() { return controller().session(); }

    // A new bomb has its whole time left, so timeRemain starts equal to timeLength. timeSpawn is
    // the second of play at which it appears.
    static zunder::BoomMap Bomb(int timeSpawn, int timeLength) {
        zunder::BoomMap bomb;
        bomb.timeSpawn = timeSpawn;
        bomb.timeLength = bomb.timeRemain = timeLength;
        return bomb;
    }
    // A 4 x 4 level of `limit` seconds with bombs.
    void DealWithBombs(int limit, std::vector<zunder::BoomMap> bombs) {
        zunder::GameLevel level = Level(4, 4, 2);
        level.limitTime = limit;
        level.boomMaps = std::move(bombs);
        Deal(level);
        TakeSounds();
    }
    // Matches the first connectable pair and lets its stars land.
    void MatchAPair() {
        const board::PairMatch pair = FirstPair();
        TapCell(pair.minCell->Column, pair.minCell->Row);
        TapCell(pair.maxCell->Column, pair.maxCell->Row);
        Play(1.5);
    }
    // The window closes: the game saves as it leaves.
    void CloseTheGame() {
        // The pause is noticed by the next frame, and the save happens there, so the record must
        // not be read before it.
        context_.input().SetPaused(true);
        Frames(1, kStep);
    }
    // The game starts again after a close.
    void StartAgain() {
        // The input is released first, with one frame to take effect, so the new scene does not
        // start as if still in the background.
        context_.input().SetPaused(false);
        Frames(1, kStep);
        StartScene();
    }
    // Plays until a bomb has gone off, with `bombs` on the board before.
    bool PlayUntilTheBurst(size_t bombs) {
        // A burst is noticed by the number of bombs on the board falling below the given count.
        // After 20 s the wait gives up and returns false.
        return PlayUntil([&] { return Session().spawnBomb.size() < bombs; }, 20);
    }
};

TEST_F(PanelStackTest, ADueDayOpensAMomentAfterTheHomePanelUnlessAPlayCameFirst) {
    // Sets the last rewarded day three days back (3 * 86400 s), which makes a new daily reward
    // due.
    const auto dueDay = [this] {
        context_.keyValueStore().SetString(
            "daily_last_day",
            std::to_string(rewards::calendar::PackLocal(clock().WallSeconds() - 3 * 86400)));
    };
    dueDay();
    StartScene(std::nullopt, 2);
    EXPECT_FALSE(PanelShown("daily")) << "a moment after the home panel, not with it";
    Frames(12);
    EXPECT_TRUE(PanelShown("daily"));

    // Set again so that the second start surely finds a day due, whatever the first one left in
    // the store.
    dueDay();
    StartScene(std::nullopt, 2);
    // Play is tapped before the calendar's moment has come. The delayed opening has to be dropped,
    // since it would otherwise cover a running level.
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_FALSE(PanelShown("daily")) << "the calendar does not open over the level";
    EXPECT_EQ(Status(), zunder::LevelTimer::GAME_PLAYING);
}

TEST_F(PanelStackTest, PlayTappedWhileTheCalendarSpringsInStartsNoLevelBehindIt) {
    // A day is due: the calendar opens by itself a moment after the home panel.
    context_.keyValueStore().SetString(
        "daily_last_day",
        std::to_string(rewards::calendar::PackLocal(clock().WallSeconds() - 3 * 86400)));
    StartScene();
    // Goes one step at a time and stops on the very frame the calendar appears, so the next lines
    // can act while it is still growing.
    for (int i = 0; i < 30 && !PanelShown("daily"); ++i) Frames(1, kStep);
    ASSERT_TRUE(PanelShown("daily"));
    Play(0.1);
    ASSERT_TRUE(Rewards().daily().Content->localScale().x < 1) << "still springing in";
    // The calendar owns the input from the moment it opens, not only once it has reached full
    // size.
    EXPECT_EQ(Stack().InputPanel(), Rewards().daily().panel.get());

    // Taps the place of the Play button under the calendar. The tap must not reach it, so no level
    // starts and the stack stays the same.
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_EQ(Status(), zunder::LevelTimer::GAME_NOT_START);
    EXPECT_FALSE(scene().nodes().boardTransform->activeSelf());
    EXPECT_EQ(Panels(), (std::vector<std::string>{"home", "daily"}));

    // Closing the calendar leaves the home panel in front, and its Play plays.
    TapElement(Rewards().daily().btnClose);
    Play(0.6);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"home"}));
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_EQ(Status(), zunder::LevelTimer::GAME_PLAYING);
    EXPECT_TRUE(Panels().empty());
}

TEST_F(PanelStackTest, ClosingTheGameBehindTheRefillDialogOrTheChooserSavesTheLevel) {
    for (const std::string dialog : {"refill", "chooser"}) {
        for (const bool stars : {false, true}) {
            SCOPED_TRACE(dialog + (stars ? " with stars" : " without stars"));
            StartAgain();
            // Removes the record of the pass before, so that one found after the close must have
            // been written by this pass.
            std::filesystem::remove(dir_.path() / zunder::Constant::GAME_ON_PROGRESS_FILE);
            // Pairs side by side, so there is always one to match.
            DealAt(4, Level(4, 4, 2),
                   board_test::KeysFromPicture({"GGHH", "EEFF", "CCDD", "AABB"}));
            if (stars) MatchAPair();
            // With no hints left the hint button opens the refill dialog, while three picture
            // changes in stock let the other button open the chooser. Both halt the level without
            // going through the pause button.
            settings().totalHint = 0;
            settings().totalChangeTexture = 3;
            TapElement(dialog == "refill" ? Bar().Button(BoosterKind::HINT).image
                                          : Bar().Button(BoosterKind::CHANGE_TEXTURE).image);
            Play(0.5);
            ASSERT_TRUE(PanelShown(dialog == "refill" ? "addReward" : "imageSets"));
            ASSERT_EQ(Status(), zunder::LevelTimer::GAME_PAUSE);

            CloseTheGame();
            const nlohmann::json saved = SavedGame();
            ASSERT_TRUE(saved.is_object()) << "a record, so the next start skips the tutorial";
            // Only a level with a match behind it is worth restoring. After one pair 16 - 2 = 14
            // tiles are stored; without any, the record holds no tiles and the level is dealt
            // anew.
            EXPECT_EQ(saved["gameLoad"], stars);
            EXPECT_EQ(saved["totalStar"], stars ? Session().starCollected : 0);
            EXPECT_EQ(saved["tileMaps"].size(), stars ? 14u : 0u);
        }
    }
}

TEST_F(PanelStackTest, ClosingTheGameWhileAWonLevelsStarsStillFlyKeepsTheWin) {
    // Three moments of the stars' flight: at once, early and later on. The win has to be in the
    // record at each of them.
    for (const double after : {0.0, 0.15, 0.4}) {
        SCOPED_TRACE(after);
        StartAgain();
        std::filesystem::remove(dir_.path() / zunder::Constant::GAME_ON_PROGRESS_FILE);
        WinLevel(1, 3);
        Play(after);
        // Makes sure the case is the intended one: the counter on screen is still behind the stars
        // collected.
        ASSERT_LT(StarCounter(), StarCollected()) << "stars still on their way";
        CloseTheGame();
        const nlohmann::json saved = SavedGame();
        ASSERT_TRUE(saved.is_object());
        EXPECT_EQ(saved["gameFinished"], true);
        EXPECT_EQ(saved["gameLevelIndex"], 1);
        // The record takes the stars that were won and does not wait for the counter to catch up.
        EXPECT_EQ(saved["totalStar"], 2);
    }
}

TEST_F(PanelStackTest, ABurstAfterTimeIsUpShowsItsPanelOnlyOverTheLevelItLost) {
    for (const std::string act : {"tap Replay", "Replay", "Home"}) {
        SCOPED_TRACE(act);
        StartScene();
        // The bomb comes at 1 s and lasts 12, so it is due at about 13 s, after the level has been
        // lost on time at 10 s. It goes on counting behind the lost panel.
        DealWithBombs(10, {Bomb(1, 12)});
        Play(10.5);
        ASSERT_TRUE(shell().lost().IsShown());
        ASSERT_EQ(Session().spawnBomb.size(), 1u);
        ASSERT_TRUE(PlayUntilTheBurst(1));
        // Falls inside the second between the burst and its panel, when the time-up panel has gone
        // and the bomb's has not come yet.
        Play(0.3);
        // The second of the burst: the blocker alone stands in front of the lost level.
        EXPECT_FALSE(shell().lost().IsShown());
        EXPECT_EQ(Stack().InputPanel(), shell().blocker().node());
        if (act == "tap Replay") {
            // The blocker swallows this tap, so the bomb panel still appears a second later, and
            // the tap on its own Replay is the one that works.
            TapElement(shell().lost().btnReplay);
            Play(1);
            EXPECT_TRUE(shell().lost().IsShown());
            EXPECT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_BOMB);
            TapElement(shell().lost().btnReplay);
        } else if (act == "Replay") {
            // Calling the handler gets past the blocker, so the level is dealt again while the
            // bomb's panel is still pending.
            controller().OnButtonReplayClicked();
        } else {
            controller().OnButtonHomeClicked();
        }
        // Longer than the wait before the panel, so one that had not been cancelled would be
        // showing by now.
        Play(2);
        EXPECT_FALSE(shell().lost().IsShown()) << "no stale BOOM! over the next screen";
        EXPECT_EQ(Status(), act == "Home" ? zunder::LevelTimer::GAME_NOT_START
                                          : zunder::LevelTimer::GAME_PLAYING);
    }
}

TEST_F(PanelStackTest, ABurstDuringTheExtraTimeVideoLeavesNoBombFrozenOnceItIsEarned) {
    // The limit is 10 s. The first bomb is due at about 13 s, during the video, and the second
    // only at about 61 s, so it has to survive and go on counting.
    DealWithBombs(10, {Bomb(1, 12), Bomb(1, 60)});
    Play(10.5);
    ASSERT_TRUE(shell().lost().IsShown());
    ASSERT_EQ(shell().lost().PanelMode(), Lost::PANEL_MODE_LOSED_TIME);
    // The video must be loaded before the tap; otherwise the button only shows a toast and nothing
    // plays.
    cached->FinishCaching();
    TapElement(shell().lost().btnViewAd);
    ASSERT_EQ(Session().spawnBomb.size(), 2u);
    ASSERT_TRUE(PlayUntilTheBurst(2)) << "the bomb goes off while the video plays";
    // Lets the second after the burst pass while the video is still open, so whatever the burst
    // had planned comes due before the reward does.
    Play(1.5);
    // Completion is reported before the dismissal, so the reward has been earned by the time the
    // video closes.
    cached->ReportCompleted();
    cached->ReportDismissed();
    Frames(1, kStep);
    ASSERT_EQ(Status(), zunder::LevelTimer::GAME_PLAYING);
    ASSERT_EQ(Session().spawnBomb.size(), 1u);
    const int before = Session().spawnBomb.front()->timeRemain;
    Play(3);
    EXPECT_EQ(Session().spawnBomb.front()->timeRemain, before - 3) << "the other bomb counts on";
    // The video gives 100 s and 3 have been played since, which leaves 97.
    EXPECT_EQ(Session().timer.remainTime, 97);
}

TEST_F(PanelStackTest, ALevelThatStartsWhileTheGameIsAwayWaitsForItsReturn) {
    // A won level's next one may be dealt by the end of its sequence while the game is
    // in the background.
    context_.input().SetPaused(true);
    Frames(1, kStep);
    DealWithBombs(60, {Bomb(0, 20)});
    // Neither the clock nor the bomb due at second 0 may use up this half minute; the elapsed time
    // has to stay at zero.
    Play(30);
    EXPECT_EQ(Session().timer.progressTime, 0);
    context_.input().SetPaused(false);
    Play(2);
    EXPECT_NEAR(Session().timer.progressTime, 2, 0.05);
    EXPECT_EQ(Status(), zunder::LevelTimer::GAME_PLAYING);
}

TEST_F(PanelStackTest, ASettingsSubPanelStandsAloneAndTheSettingsComeBackAfterIt) {
    // Counts the close buttons that a tap can really reach. A second one would mean that the
    // settings panel still takes input behind its sub-panel.
    const auto closeButtons = [&] {
        int shown = 0;
        for (const auto& b : engine::Canvas::ReachableButtons(context_.tree().canvas()))
            if (b->name() == "btnClose" && context_.input().Reaches(*b)) ++shown;
        return shown;
    };
    struct Case {
        const char* panel;
        engine::NodeRef open;
        engine::NodeRef close;
    };
    for (const Case& c :
         {Case{"imageSets", shell().settingsPanel().btnImageSets, shell().imageSets().btnClose},
          Case{"background", shell().settingsPanel().btnBackgroundSelection,
               controller().backgroundChooser().btnClose}}) {
        SCOPED_TRACE(c.panel);
        TapElement(shell().home().btnSettings);
        Play(0.5);
        TapElement(c.open);
        Play(1);
        // The settings leave the stack while the sub-panel is open and are put back when it
        // closes, so the player returns to where they came from.
        EXPECT_EQ(Panels(), (std::vector<std::string>{"home", c.panel}));
        EXPECT_FALSE(Shown(shell().settingsPanel().panel)) << "no SETTINGS ribbon behind";
        EXPECT_EQ(closeButtons(), 1);
        TapElement(c.close);
        Play(1);
        EXPECT_EQ(Panels(), (std::vector<std::string>{"home", "settings"}));
        TapElement(shell().settingsPanel().btnClose);
        Play(0.5);
        EXPECT_EQ(Panels(), (std::vector<std::string>{"home"}));
    }
}

TEST_F(PanelStackTest, TheFocusFrameBelongsToTheFrontPanelAndGoesWhenItChanges) {
    // A key press is handled in the next frame, so each one is followed by a step before the focus
    // is read.
    const auto press = [&](engine::Key key) {
        context_.input().KeyDown(key);
        Frames(1, kStep);
    };
    // Moves the focus forward until it reaches the settings button. The limit of 10 presses keeps
    // a missing button from looping for ever, and the assertion below reports it.
    for (int i = 0; i < 10 && context_.input().focusedButton() != shell().home().btnSettings.get();
         ++i)
        press(engine::Key::Next);
    ASSERT_EQ(context_.input().focusedButton(), shell().home().btnSettings.get());
    press(engine::Key::Activate);
    ASSERT_TRUE(PanelShown("settings"));
    EXPECT_EQ(context_.input().focusedButton(), nullptr) << "no frame left over the new panel";
    // With the focus cleared, the next press has to pick a button of the front panel and not one
    // of the home panel behind it.
    press(engine::Key::Next);
    ASSERT_NE(context_.input().focusedButton(), nullptr);
    EXPECT_TRUE(context_.input().Reaches(*context_.input().focusedButton()));
    // Escape closes the front panel, and the focus is back on the button that opened it.
    press(engine::Key::Back);
    Play(0.5);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"home"}));
    EXPECT_EQ(context_.input().focusedButton(), shell().home().btnSettings.get());
}

}  // namespace
