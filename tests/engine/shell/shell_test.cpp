#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <thread>

#include "app/shell/shell_options.h"
#include "child_process.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ChildProcess;
using testing_support::RunProgram;

const std::string kZunder = std::string(ZUNDER_BINARY_DIR) + "/bin/zunder";

// Quiet, reproducible children: no sound card, no stray display.
const std::vector<std::string> kChildEnv = {"SDL_AUDIODRIVER=dummy"};

class TempDir {
  public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "zunder-shell-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    fs::path operator/(const std::string& name) const { return path_ / name; }
    std::string str() const { return path_.string(); }

  private:
    fs::path path_;
};

nlohmann::json ReadJson(const fs::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

const nlohmann::json* FindButton(const nlohmann::json& state, const std::string& name) {
    if (!state.is_object() || !state.contains("buttons")) return nullptr;
    for (const auto& b : state["buttons"])
        if (b.value("name", "") == name) return &b;
    return nullptr;
}

TEST(ShellOptions, BadArgumentsAreRefused) {
    const std::vector<std::vector<std::string>> bad = {
        {"--frames"},     {"--frames", "0"},  {"--frames", "x"}, {"--frames", "3x"},
        {"--seed", "-1"}, {"--seed"},         {"--screenshot"},  {"--bogus"},
        {"--headless"},   {"--data-dir", ""}, {"--dump-state"},  {"--screenshot", "p.png"},
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(zunder::ParseShellOptions(args, error)) << args[0];
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    const auto ok = zunder::ParseShellOptions(
        {"--headless", "--frames", "3", "--seed", "18446744073709551615", "--data-dir", "d",
         "--dump-state", "s.json", "--screenshot", "p.png"},
        error);
    ASSERT_TRUE(ok) << error;
    EXPECT_TRUE(ok->headless);
    EXPECT_EQ(ok->frames, 3);
    EXPECT_EQ(ok->seed, 18446744073709551615ull);
    EXPECT_EQ(ok->dataDir, "d");
    EXPECT_EQ(ok->dumpState, "s.json");
    EXPECT_EQ(ok->screenshot, "p.png");
}

TEST(Shell, BadArgumentsExitWithTwo) {
    EXPECT_EQ(RunProgram({kZunder, "--frames", "many"}, nullptr, kChildEnv), 2);
    EXPECT_EQ(RunProgram({kZunder, "--no-such-option"}, nullptr, kChildEnv), 2);
    std::string out;
    EXPECT_EQ(RunProgram({kZunder, "--help"}, &out, kChildEnv), 0);
    EXPECT_NE(out.find("usage: zunder"), std::string::npos);
}

TEST(Shell, HeadlessScreenshotHasTheCanvasSizeAndAPicture) {
    TempDir dir;
    const fs::path png = dir / "shot.png";
    ASSERT_EQ(RunProgram({kZunder, "--headless", "--frames", "4", "--screenshot", png.string(),
                          "--data-dir", dir.str()},
                         nullptr, kChildEnv),
              0);
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, 720);
    EXPECT_EQ(s->h, 1280);
    std::set<Uint32> colours;
    for (int y = 0; y < s->h; y += 7)
        for (int x = 0; x < s->w; x += 7)
            colours.insert(static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x]);
    SDL_FreeSurface(s);
    EXPECT_GT(colours.size(), 8u);  // a drawn scene, not a cleared screen
}

TEST(Shell, HeadlessStateDumpListsTheButtonsOfSceneTwo) {
    TempDir dir;
    const fs::path state = dir / "state.json";
    ASSERT_EQ(RunProgram({kZunder, "--headless", "--frames", "3", "--dump-state", state.string(),
                          "--data-dir", dir.str()},
                         nullptr, kChildEnv),
              0);
    const auto json = ReadJson(state);
    ASSERT_TRUE(json.is_object());
    EXPECT_EQ(json["scene"], 2);
    const auto* play = FindButton(json, "btnPlay");
    ASSERT_NE(play, nullptr) << json.dump();
    // 300 x 100 canvas units centred at (360, 80) on a 720 x 1280 picture.
    EXPECT_EQ((*play)["x"], 210);
    EXPECT_EQ((*play)["y"], 1280 - 130);
    EXPECT_EQ((*play)["w"], 300);
    EXPECT_EQ((*play)["h"], 100);
    EXPECT_EQ((*play)["visible"], true);
    EXPECT_FALSE(fs::exists(dir / "state.json.tmp"));
}

// A private X server for the real-window test, on a display nobody uses.
class PrivateXServer {
  public:
    PrivateXServer() {
        for (int n = 90; n < 190 && !server_; ++n) {
            const std::string lock = "/tmp/.X" + std::to_string(n) + "-lock";
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            if (fs::exists(lock) || fs::exists(socket)) continue;
            auto server = std::make_unique<ChildProcess>(
                std::vector<std::string>{"Xvfb", ":" + std::to_string(n), "-screen", "0",
                                         "1280x1024x24", "-nolisten", "tcp"});
            for (int i = 0; i < 500 && server->Running() && !fs::exists(socket); ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (server->Running() && fs::exists(socket)) {
                server_ = std::move(server);
                display_ = ":" + std::to_string(n);
            }
        }
    }
    bool ok() const { return server_ != nullptr; }
    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

bool OnPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    for (std::size_t start = 0; start <= dirs.size();) {
        const auto end = dirs.find(':', start);
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty() && access((fs::path(dir) / program).c_str(), X_OK) == 0) return true;
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return false;
}

template <class F>
bool WaitFor(const F& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

TEST(Shell, RealWindowTakesAClick) {
    if (!OnPath("Xvfb")) GTEST_SKIP() << "Xvfb is not installed";
    ASSERT_TRUE(OnPath("xdotool")) << "xdotool is needed next to Xvfb";
    PrivateXServer x;
    ASSERT_TRUE(x.ok()) << "Xvfb did not start";
    TempDir dir;
    const fs::path state = dir / "state.json";
    std::vector<std::string> env = kChildEnv;
    env.push_back("DISPLAY=" + x.display());
    ChildProcess game({kZunder, "--dump-state", state.string(), "--data-dir", dir.str()}, env);
    ASSERT_TRUE(game.started());

    nlohmann::json json;
    ASSERT_TRUE(WaitFor(
        [&] {
            json = fs::exists(state) ? ReadJson(state) : nlohmann::json();
            return FindButton(json, "btnPlay") != nullptr;
        },
        20))
        << "no state with btnPlay";
    EXPECT_EQ(json["presses"], 0);
    const nlohmann::json play = *FindButton(json, "btnPlay");  // json is read again below
    const int cx = play["x"].get<int>() + play["w"].get<int>() / 2;
    const int cy = play["y"].get<int>() + play["h"].get<int>() / 2;

    std::string window;
    ASSERT_TRUE(WaitFor(
        [&] {
            return RunProgram({"xdotool", "search", "--pid", std::to_string(game.pid())}, &window,
                              env) == 0 &&
                   !window.empty();
        },
        10));
    window = window.substr(0, window.find('\n'));
    ASSERT_EQ(RunProgram({"xdotool", "mousemove", "--window", window, std::to_string(cx),
                          std::to_string(cy), "click", "1"},
                         nullptr, env),
              0);
    EXPECT_TRUE(WaitFor(
        [&] {
            json = ReadJson(state);
            return json.is_object() && json.value("presses", 0) == 1;
        },
        10))
        << json.dump();

    // A wider window keeps the portrait canvas, centred between bars.
    const int left = play["x"].get<int>(), width = play["w"].get<int>();
    ASSERT_EQ(RunProgram({"xdotool", "windowsize", window, "900", "800"}, nullptr, env), 0);
    EXPECT_TRUE(WaitFor(
        [&] {
            json = ReadJson(state);
            const auto* moved = FindButton(json, "btnPlay");
            return moved && (*moved)["x"] == left + 225 && (*moved)["w"] == width;
        },
        10))
        << json.dump();
    EXPECT_TRUE(game.Running());
}

}  // namespace
