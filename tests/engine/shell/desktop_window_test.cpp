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
#include "support/game_program.h"
#include "support/private_x_server.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::kZunder;
using testing_support::OnPath;
using testing_support::PrivateXServer;
using testing_support::RunProgram;
using testing_support::TempDir;
using testing_support::WaitFor;

class DesktopWindow : public testing::Test {
  protected:
    void SetUp() override {
        if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(OnPath("xdotool"));
        ASSERT_TRUE(x_.ok()) << "Xvfb did not start";
        env_ = {"DISPLAY=" + x_.display()};
        state_ = dir_ / "state.json";
        console_ = dir_ / "console.txt";
        MarkTodaysRewardTaken(dir_.str());
        ASSERT_TRUE(testing_support::SaveReturningPlayer(dir_.str()));
        StartGame();
    }
    void StartGame() {
        game_ = std::make_unique<ChildProcess>(
            std::vector<std::string>{"sh", "-c",
                                     "exec '" + kZunder + "' --seed 7 --dump-state '" +
                                         state_.string() + "' --data-dir '" + dir_.str() + "' 2>'" +
                                         console_.string() + "'"},
            env_);
        ASSERT_TRUE(Await([](const nlohmann::json& s) { return Button(s, "btnPlayPause"); }))
            << "no home panel";
        std::string window;
        ASSERT_TRUE(WaitFor(
            [&] {
                return RunProgram({"xdotool", "search", "--pid", std::to_string(game_->pid())},
                                  &window, env_) == 0 &&
                       !window.empty();
            },
            10));
        window_ = window.substr(0, window.find('\n'));
        ASSERT_EQ(RunProgram({"xdotool", "windowfocus", "--sync", window_}, nullptr, env_), 0);
    }
    std::string Geometry() {
        std::string out;
        RunProgram({"xdotool", "getwindowgeometry", window_}, &out, env_);
        return out;
    }
    void TearDown() override {
        if (game_) game_->Stop();
    }

    static const nlohmann::json* Button(const nlohmann::json& s, const std::string& name) {
        if (!s.is_object() || !s.contains("buttons")) return nullptr;
        for (const auto& b : s["buttons"])
            if (b.value("name", "") == name && b.value("visible", false)) return &b;
        return nullptr;
    }
    nlohmann::json Read() {
        std::ifstream in(state_);
        return nlohmann::json::parse(in, nullptr, false);
    }
    template <class F>
    bool Await(const F& holds, double seconds = 10) {
        return WaitFor(
            [&] {
                state = Read();
                return state.is_object() && holds(state);
            },
            seconds);
    }
    void Keys(const std::vector<std::string>& keys) {
        std::vector<std::string> argv = {"xdotool", "key", "--delay", "30"};
        argv.insert(argv.end(), keys.begin(), keys.end());
        ASSERT_EQ(RunProgram(argv, nullptr, env_), 0);
    }
    void Click(const nlohmann::json& button) {
        ASSERT_EQ(RunProgram({"xdotool", "mousemove", "--window", window_,
                              std::to_string(button["x"].get<int>() + button["w"].get<int>() / 2),
                              std::to_string(button["y"].get<int>() + button["h"].get<int>() / 2),
                              "click", "1"},
                             nullptr, env_),
                  0);
    }
    static bool PanelShown(const nlohmann::json& s, const std::string& name) {
        const auto& panels = s["panels"];
        return panels.is_array() && std::find(panels.begin(), panels.end(), name) != panels.end();
    }
    // Play on a first start: the daily calendar that comes up over the home panel is
    // closed first, then the first level waits for its hint lesson, which the hint
    // button ends.
    void PlayPastTheHintLesson() {
        if (Await([](const nlohmann::json& s) { return PanelShown(s, "daily"); }, 2)) {
            ASSERT_TRUE(Await([](const nlohmann::json& s) { return Button(s, "btnClose"); }));
            Click(*Button(state, "btnClose"));
            ASSERT_TRUE(Await([](const nlohmann::json& s) {
                return !PanelShown(s, "daily") && Button(s, "btnPlayPause");
            }));
        }
        Click(*Button(state, "btnPlayPause"));
        ASSERT_TRUE(Await([](const nlohmann::json& s) {
            return PanelShown(s, "boosterLesson") && Button(s, "btnHint");
        })) << state.dump();
        Click(*Button(state, "btnHint"));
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
        ASSERT_TRUE(Await([&](const nlohmann::json& s) {
            return s["cursor"].is_number() && s["cursor"] == row * columns + column;
        })) << state.dump();
    }

    PrivateXServer x_;
    TempDir dir_;
    std::vector<std::string> env_;
    fs::path state_, console_;
    std::unique_ptr<ChildProcess> game_;
    std::string window_;
    nlohmann::json state;
};

TEST_F(DesktopWindow, ArrowsEnterSpaceEscapeAndF11) {
    EXPECT_EQ(state["fullscreen"], false);
    EXPECT_TRUE(state["cursor"].is_null());
    PlayPastTheHintLesson();
    ASSERT_TRUE(Await([](const nlohmann::json& s) {
        return s.value("gamePlayStatus", 0) == 1002 && !s["pairMatches"].empty();
    })) << state.dump();
    const std::size_t tiles = state["tiles"].size();
    const int columns = state["columns"];
    const int first = state["pairMatches"][0]["min"], second = state["pairMatches"][0]["max"];

    Keys({"Left"});  // the first arrow shows the cursor in the middle of the board
    ASSERT_TRUE(Await([](const nlohmann::json& s) { return s["cursor"].is_number(); }));
    CursorTo(first % columns, first / columns);
    Keys({"Return"});
    ASSERT_TRUE(Await([&](const nlohmann::json& s) {
        return s["pickedCell"].is_object() && s["pickedCell"]["column"] == first % columns &&
               s["pickedCell"]["row"] == first / columns;
    })) << state.dump();
    CursorTo(second % columns, second / columns);
    Keys({"space"});
    EXPECT_TRUE(Await([&](const nlohmann::json& s) { return s["tiles"].size() == tiles - 2; }))
        << "the pair was not matched: " << state.dump();

    // Escape closes whatever panel came up in front of the level (a daily reward),
    // then pauses it as the pause button does: back to the home panel.
    bool home = false;
    for (int press = 0; press < 3 && !home; ++press) {
        Keys({"Escape"});
        home = Await(
            [](const nlohmann::json& s) {
                return Button(s, "btnPlayPause") && s["cursor"].is_null();
            },
            4);
    }
    EXPECT_TRUE(home) << state.dump();
    Keys({"F11"});
    EXPECT_TRUE(Await([](const nlohmann::json& s) { return s["fullscreen"] == true; }));
    Keys({"F11"});
    EXPECT_TRUE(Await([](const nlohmann::json& s) { return s["fullscreen"] == false; }));
    EXPECT_TRUE(game_->Running());

    // However the machine's sound is, the audio libraries' own complaints stay off the
    // console: at most our one line.
    std::ifstream in(console_);
    std::stringstream console;
    console << in.rdbuf();
    const std::string text = console.str();
    EXPECT_EQ(text.find("ALSA lib"), std::string::npos) << text;
    std::size_t audioLines = 0;
    for (std::size_t at = text.find("Audio:"); at != std::string::npos;
         at = text.find("Audio:", at + 1))
        ++audioLines;
    EXPECT_LE(audioLines, 1u) << text;
}

TEST_F(DesktopWindow, ClosingSavesTheLevelAndTheWindowKeepsItsSize) {
    PlayPastTheHintLesson();
    ASSERT_TRUE(
        Await([](const nlohmann::json& s) { return s.value("gamePlayStatus", 0) == 1002; }));
    ASSERT_EQ(RunProgram({"xdotool", "windowsize", window_, "500", "900"}, nullptr, env_), 0);
    ASSERT_TRUE(WaitFor([&] { return Geometry().find("500x900") != std::string::npos; }, 5));
    // The start has gone past the tutorial already: from here on only the level's own
    // record counts.
    ASSERT_TRUE(fs::remove(dir_ / "game_on_progress"));
    game_->Stop();  // SIGTERM: what closing the window sends too
    EXPECT_TRUE(fs::exists(dir_ / "game_on_progress")) << "saved as the pause button saves";

    fs::remove(state_);
    StartGame();
    EXPECT_NE(Geometry().find("500x900"), std::string::npos) << Geometry();
}

}  // namespace
