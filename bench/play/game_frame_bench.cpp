// Frames of the game scene drawn by SDL's software renderer at 720 x 1280 while the largest
// level of the catalogue is played: a match every third of a second, so a line, two bursts
// and sliding tiles are on screen in nearly every frame.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/app/game_runner.h"
#include "engine/app/sdl_platform.h"
#include "engine/core/log.h"
#include "engine/input/tap.h"
#include "engine/time/clock.h"
#include "play/game_scene.h"
#include "play/test_controller.h"

namespace {

constexpr double kFrame = 1.0 / 60;
constexpr int kFramesPerMatch = 20;

// The catalogue level with the most cells, played with tiles sliding left after a match.
zunder::GameLevel Largest(const zunder::TestController& controller) {
    const auto& levels = controller.gameLevelDataList.gameLevels;
    zunder::GameLevel level = *std::max_element(
        levels.begin(), levels.end(), [](const zunder::GameLevel& a, const zunder::GameLevel& b) {
            return a.Cells() < b.Cells();
        });
    level.scroll = 1;
    return level;
}

void LargestLevelFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    auto platform = engine::SdlPlatform::Create(true, {720, 1280}, engine::FontPath({}));
    if (!platform) {
        state.SkipWithError("no software renderer");
        return;
    }
    engine::Context context(platform->backend());
    auto& clock = static_cast<engine::FakeClock&>(context.clock());
    context.scenes().Register(2, [] { return std::make_unique<zunder::GameScene>(); });
    context.LoadScene(2);
    context.ApplyPendingScene();
    engine::FrameLoop loop(context);
    const auto frame = [&] {
        clock.Advance(kFrame);
        loop.RunFrame(kFrame);
    };
    for (int i = 0; i < 4; ++i) frame();

    auto& controller = *static_cast<zunder::GameScene*>(context.scene())->controller();
    const zunder::GameLevel level = Largest(controller);
    board::Util::Seed(7);
    const auto deal = [&] {
        controller.gameLevelDataList.gameLevels = {level};
        controller.currentGameIndex = 0;
        controller.nodes.panelHome->SetActive(false);
        controller.nodes.panelGame->SetActive(true);
        controller.nodes.boardTransform->SetActive(true);
        controller.LoadNewGame(true);
        frame();
        frame();
    };
    deal();
    const auto tapTile = [&](const board::Cell& cell) {
        const engine::Vec3 at = context.WorldToScreen(cell.tile->position);
        controller.OnBoardTapped(engine::Tap{{at.x, at.y}, {}});
    };

    std::vector<double> times;
    int count = 0;
    for (auto _ : state) {
        if (++count % kFramesPerMatch == 0) {
            state.PauseTiming();
            if (!controller.session.pairMatches() || controller.session.pairMatches()->empty() ||
                controller.session.timer.gamePlayStatus != zunder::TestController::GAME_PLAYING)
                deal();
            const board::PairMatch pair = controller.session.pairMatches()->front();
            tapTile(*pair.minCell);
            state.ResumeTiming();
            // The second tap goes through the frame, like a player's.
            const engine::Vec3 at = context.WorldToScreen(pair.maxCell->tile->position);
            context.input().PointerDown({at.x, at.y});
            context.input().PointerUp({at.x, at.y});
        }
        const auto start = std::chrono::steady_clock::now();
        frame();
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["worst_ms"] = times.back();
    state.counters["tiles"] = level.Cells();
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    zunder::SoundManager::Shutdown();
}
BENCHMARK(LargestLevelFrame)->Unit(benchmark::kMillisecond)->Iterations(1200);

}  // namespace
