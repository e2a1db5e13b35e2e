// Frames of the game scene drawn by SDL's software renderer at 720 x 1280 on the largest level
// of the catalogue: played with a match every third of a second, so a line, two bursts and
// sliding tiles are on screen in nearly every frame; and with 50 stars or more in flight.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/app/game_runner.h"
#include "engine/app/sdl_platform.h"
#include "engine/core/log.h"
#include "engine/input/tap.h"
#include "engine/scene/node.h"
#include "engine/storage/data_directory.h"
#include "engine/time/clock.h"
#include "play/game_context.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerMatch = 20;
constexpr int kStars = 50;

// The catalogue level with the most cells, played with tiles sliding left after a match.
zunder::GameLevel Largest(const zunder::LevelController& controller) {
    const auto& levels = controller.session().catalogue.gameLevels;
    zunder::GameLevel level = *std::max_element(
        levels.begin(), levels.end(), [](const zunder::GameLevel& a, const zunder::GameLevel& b) {
            return a.Cells() < b.Cells();
        });
    level.scroll = 1;
    return level;
}

// The game scene on SDL's software renderer with the largest level dealt, in a data
// directory of its own where the booster lessons are done, so the level plays at once.
struct LargestLevelScene {
    std::string dir;
    std::unique_ptr<engine::SdlPlatform> platform =
        engine::SdlPlatform::Create(true, {720, 1280}, engine::FontPath({}));
    std::optional<engine::Context> context;
    std::optional<zunder::GameContext> game;
    std::optional<engine::FrameLoop> loop;
    zunder::LevelController* controller = nullptr;
    zunder::GameLevel level;

    bool Start() {
        engine::Log::SetQuiet(true);
        if (!platform) return false;
        std::string pattern =
            (std::filesystem::temp_directory_path() / "zunder-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) dir = pattern;
        engine::DataDirectory::SetPath(dir);
        context.emplace(platform->backend());
        game.emplace(*context);
        for (const auto key :
             {zunder::StoredKeys::TUT_HINT_KEY, zunder::StoredKeys::TUT_RANDOM_KEY,
              zunder::StoredKeys::TUT_CHANGE_IMAGE_KEY, zunder::StoredKeys::TUT_REMOVE_BOMB_KEY})
            context->keyValueStore().SetInt(key, 1);
        context->scenes().Register(2,
                                   [this] { return std::make_unique<zunder::GameScene>(*game); });
        context->LoadScene(2);
        context->ApplyPendingScene();
        loop.emplace(*context);
        for (int i = 0; i < 4; ++i) Frame();
        controller = static_cast<zunder::GameScene*>(context->scene())->controller();
        level = Largest(*controller);
        board::Util::Seed(7);
        Deal();
        return true;
    }
    ~LargestLevelScene() {
        loop.reset();
        context.reset();
        game.reset();
        engine::DataDirectory::SetPath("");
        std::error_code error;
        if (!dir.empty()) std::filesystem::remove_all(dir, error);
    }
    void Frame() {
        static_cast<engine::FakeClock&>(context->clock()).Advance(kFrame);
        loop->RunFrame(kFrame);
    }
    void Deal() {
        controller->session().catalogue.gameLevels = {level};
        controller->session().currentGameIndex = 0;
        const zunder::GameSceneNodes& nodes =
            static_cast<zunder::GameScene*>(context->scene())->nodes();
        nodes.panelHome->SetActive(false);
        nodes.panelGame->SetActive(true);
        nodes.boardTransform->SetActive(true);
        controller->LoadNewGame(true);
        Frame();
        Frame();
    }
    // The frame's own time in milliseconds.
    double TimedFrame() {
        const auto start = std::chrono::steady_clock::now();
        Frame();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count();
    }
};

void Report(benchmark::State& state, std::vector<double> times, int tiles) {
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p95_ms"] = times[times.size() * 95 / 100];
    state.counters["worst_ms"] = times.back();
    state.counters["tiles"] = tiles;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void LargestLevelFrame(benchmark::State& state) {
    LargestLevelScene scene;
    if (!scene.Start()) {
        state.SkipWithError("no software renderer");
        return;
    }
    zunder::LevelController& controller = *scene.controller;
    engine::Context& context = *scene.context;
    const auto tapTile = [&](const board::Cell& cell) {
        const engine::Vec3 at = context.WorldToScreen(cell.tile->position);
        controller.selection().OnBoardTapped(engine::Tap{{at.x, at.y}, {}});
    };

    std::vector<double> times;
    int count = 0;
    for (auto _ : state) {
        if (++count % kFramesPerMatch == 0) {
            state.PauseTiming();
            if (!controller.session().pairMatches() ||
                controller.session().pairMatches()->empty() ||
                controller.session().timer.gamePlayStatus != zunder::LevelTimer::GAME_PLAYING)
                scene.Deal();
            const board::PairMatch pair = controller.session().pairMatches()->front();
            tapTile(*pair.minCell);
            state.ResumeTiming();
            // The second tap goes through the frame, like a player's.
            const engine::Vec3 at = context.WorldToScreen(pair.maxCell->tile->position);
            context.input().PointerDown({at.x, at.y});
            context.input().PointerUp({at.x, at.y});
        }
        times.push_back(scene.TimedFrame());
    }
    Report(state, std::move(times), scene.level.Cells());
}
BENCHMARK(LargestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

// Frames of the largest level while at least 50 stars fly to the counter: a path of 50
// star points across the board is launched every half second, so batches overlap.
void FiftyStarsFrame(benchmark::State& state) {
    LargestLevelScene scene;
    if (!scene.Start()) {
        state.SkipWithError("no software renderer");
        return;
    }
    zunder::LevelController& controller = *scene.controller;
    board::PairPath path;
    const board::Board& board = *controller.session().gameBoard();
    for (int i = 0; i < kStars; ++i) {
        const board::Cell& cell = board.GetCellAt(static_cast<int>(i % board.TotalColumn),
                                                  static_cast<int>(i / board.TotalColumn));
        path.StarPoints.push_back(cell.tile ? cell.tile->position : engine::Vec3{});
    }
    // Two batches are in the air before frames are timed.
    for (int batch = 0; batch < 2; ++batch) {
        controller.stars().DrawStarPath(path);
        for (int i = 0; i < 30; ++i) scene.Frame();
    }

    std::vector<double> times;
    int count = 0;
    int fewest = kStars;
    for (auto _ : state) {
        if (count++ % 30 == 0) controller.stars().DrawStarPath(path);
        fewest = std::min(fewest, controller.stars().StarsInFlight());
        times.push_back(scene.TimedFrame());
    }
    Report(state, std::move(times), scene.level.Cells());
    state.counters["fewest_stars_flying"] = fewest;
    state.counters["star_pool"] = controller.stars().PoolSize();
}
BENCHMARK(FiftyStarsFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
