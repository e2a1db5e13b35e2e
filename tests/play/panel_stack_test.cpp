#include "ui/panel_stack.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "play/level_play_fixture.h"
#include "rewards/daily_reward_controller.h"
#include "rewards/reward_panels.h"

namespace {

using zunder::TestController;

// What stands in front of the board, asked of the scene's one stack of panels, with the
// player acting in the middle of the game's own timed moments.
class PanelStackTest : public LevelStatesTest {
  protected:
    const ui::PanelStack& Stack() {
        return static_cast<zunder::GameScene*>(context_.scene())->panels();
    }
    std::vector<std::string> Panels() { return Stack().Names(); }
    bool PanelShown(const std::string& name) { return Stack().IsShown(name); }
    int Status() { return controller().session.timer.gamePlayStatus; }
    rewards::RewardPanels& Rewards() { return *controller().rewardPanels; }
};

TEST_F(PanelStackTest, PlayTappedWhileTheCalendarSpringsInStartsNoLevelBehindIt) {
    // A day is due: the calendar opens by itself a moment after the home panel.
    rewards::DailyRewardController::ResetSettings();
    context_.keyValueStore().SetString(
        "daily_last_day",
        std::to_string(rewards::calendar::PackLocal(clock().WallSeconds() - 3 * 86400)));
    StartScene();
    for (int i = 0; i < 30 && !PanelShown("daily"); ++i) Frames(1, kStep);
    ASSERT_TRUE(PanelShown("daily"));
    Play(0.1);
    ASSERT_TRUE(Rewards().daily().Content->localScale().x < 1) << "still springing in";
    EXPECT_EQ(Stack().InputPanel(), Rewards().daily().panel.get());

    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_EQ(Status(), TestController::GAME_NOT_START);
    EXPECT_FALSE(controller().nodes.boardTransform->activeSelf());
    EXPECT_EQ(Panels(), (std::vector<std::string>{"home", "daily"}));

    // Closing the calendar leaves the home panel in front, and its Play plays.
    TapElement(Rewards().daily().btnClose);
    Play(0.6);
    EXPECT_EQ(Panels(), (std::vector<std::string>{"home"}));
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_EQ(Status(), TestController::GAME_PLAYING);
    EXPECT_TRUE(Panels().empty());
}

}  // namespace
