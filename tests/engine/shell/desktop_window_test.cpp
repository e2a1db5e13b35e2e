// The game in a real window under Xvfb as a desktop player has it: a pair
// matched with the arrow keys, Enter and Space, Escape to pause, F11 for
// fullscreen; closing the window, which saves the level and the window's size.
// It runs on the real audio path, so the console also shows what a player
// without a sound card sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "daily_taken.h"
#include "support/child_process.h"
#include "support/private_x_server.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"
#include "support/window_game.h"

namespace {

namespace fs = std::filesystem;
using testing_support::Json;
using testing_support::OnPath;
using testing_support::PanelShown;
using testing_support::PrivateXServer;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::VisibleButton;
using testing_support::WaitFor;
using testing_support::WindowGame;

class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(OnPath("xdotool"));
        ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
        MarkTodaysRewardTaken(dir_.str());
        ASSERT_TRUE(testing_support::SaveReturningPlayer(dir_.str()));
        StartGame();
    }
    void StartGame() {
        game_.reset();
        WindowGame::Options options(x_.display());
        options.dataDir = dir_.str();
        options.realAudio = true;
        options.captureConsole = true;
        game_ = std::make_unique<WindowGame>(options);
        ASSERT_TRUE(Await([](const Json& s) { return VisibleButton(s, "btnPlayPause"); }))
            << "no home panel";
        ASSERT_TRUE(game_->FindWindow());
        ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", game_->window()}, nullptr,
                             game_->env()),
                  0);
    }
    bool Await(const std::function<bool(const Json&)>& holds, double seconds = 10) {
        const bool held = game_->Wait(holds, seconds);
        state = game_->state();
        return held;
    }
    void Keys(const std::vector<std::string>& keys) { ASSERT_TRUE(game_->Keys(keys)); }
    void Click(const Json& button) { ASSERT_TRUE(game_->ClickCentre(button)); }
    // Play on a first start: the daily calendar that comes up over the home panel is
    // closed first, then the first level waits for its hint lesson, which the hint
    // button ends.
    void PlayPastTheHintLesson() {
        if (Await([](const Json& s) { return PanelShown(s, "daily"); }, 2)) {
            ASSERT_TRUE(Await([](const Json& s) { return VisibleButton(s, "btnClose"); }));
            Click(*VisibleButton(state, "btnClose"));
            ASSERT_TRUE(Await([](const Json& s) {
                return !PanelShown(s, "daily") && VisibleButton(s, "btnPlayPause");
            }));
        }
        Click(*VisibleButton(state, "btnPlayPause"));
        ASSERT_TRUE(Await([](const Json& s) {
            return PanelShown(s, "boosterLesson") && VisibleButton(s, "btnHint");
        })) << state.dump();
        Click(*VisibleButton(state, "btnHint"));
    }
    // Moves the keyboard's cursor onto a cell with the arrow keys.
    void CursorTo(int column, int row) {
        const int columns = state["columns"];
        const int at = state["cursor"];
        std::vector<std::string> keys;
        for (int c = at % columns; c < column; ++c) keys.push_back("Right");
        for (int c = at % columns; c > column; --c) keys.push_back("Left");
        for (int r = at / columns; r < row; ++r) keys.push_back("Up");
        for (int r = at / columns; r > row; --r) keys.push_back("Down");
        if (!keys.empty()) Keys(keys);
        ASSERT_TRUE(Await([&](const Json& s) {
            return s["cursor"].is_number() && s["cursor"] == row * columns + column;
        })) << state.dump();
    }

    PrivateXServer x_;
    TempDir dir_;
    std::unique_ptr<WindowGame> game_;
    Json state;
};

TEST_F(DesktopWindow, ArrowsEnterSpaceEscapeAndF11) {
    EXPECT_EQ(state["fullscreen"], false);
    EXPECT_TRUE(state["cursor"].is_null());
    PlayPastTheHintLesson();
    ASSERT_TRUE(Await([](const Json& s) {
        return s.value("gamePlayStatus", 0) == 1002 && !s["pairMatches"].empty();
    })) << state.dump();
    const std::size_t tiles = state["tiles"].size();
    const int columns = state["columns"];
    const int first = state["pairMatches"][0]["min"], second = state["pairMatches"][0]["max"];

    Keys({"Left"});  // the first arrow shows the cursor in the middle of the board
    ASSERT_TRUE(Await([](const Json& s) { return s["cursor"].is_number(); }));
    CursorTo(first % columns, first / columns);
    Keys({"Return"});
    ASSERT_TRUE(Await([&](const Json& s) {
        return s["pickedCell"].is_object() && s["pickedCell"]["column"] == first % columns &&
               s["pickedCell"]["row"] == first / columns;
    })) << state.dump();
    CursorTo(second % columns, second / columns);
    Keys({"space"});
    EXPECT_TRUE(Await([&](const Json& s) { return s["tiles"].size() == tiles - 2; }))
        << "the pair was not matched: " << state.dump();

    // Escape closes whatever panel came up in front of the level (a daily reward),
    // then pauses it as the pause button does: back to the home panel.
    bool home = false;
    for (int press = 0; press < 3 && !home; ++press) {
        Keys({"Escape"});
        home = Await(
            [](const Json& s) { return VisibleButton(s, "btnPlayPause") && s["cursor"].is_null(); },
            4);
    }
    EXPECT_TRUE(home) << state.dump();
    Keys({"F11"});
    EXPECT_TRUE(Await([](const Json& s) { return s["fullscreen"] == true; }));
    Keys({"F11"});
    EXPECT_TRUE(Await([](const Json& s) { return s["fullscreen"] == false; }));
    EXPECT_TRUE(game_->Running());

    // However the machine's sound is, the audio libraries' own complaints stay off the
    // console: at most our one line.
    const std::string text = game_->console();
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    std::size_t audioLines = 0;
    for (std::size_t at = text.find("Audio:"); at != std::string::npos;
         at = text.find("Audio:", at + 1))
        ++audioLines;
    EXPECT_LE(audioLines, 1u) << text;
}

TEST_F(DesktopWindow, ClosingSavesTheLevelAndTheWindowKeepsItsSize) {
    PlayPastTheHintLesson();
    ASSERT_TRUE(Await([](const Json& s) { return s.value("gamePlayStatus", 0) == 1002; }));
    ASSERT_EQ(
        RunProgram({"xdotool", "windowsize", game_->window(), "500", "900"}, nullptr, game_->env()),
        0);
    ASSERT_TRUE(WaitFor([&] { return game_->Size() == "500x900"; }, 5)) << game_->Size();
    // The start has gone past the tutorial already: from here on only the level's own
    // record counts.
    ASSERT_TRUE(fs::remove(dir_ / "game_on_progress"));
    game_->Close();  // SIGTERM: what closing the window sends too
    EXPECT_TRUE(fs::exists(dir_ / "game_on_progress")) << "saved as the pause button saves";

    StartGame();
    EXPECT_EQ(game_->Size(), "500x900");
}

}  // namespace
