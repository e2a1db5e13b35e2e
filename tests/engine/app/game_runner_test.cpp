/*
 * Plays a headless game of three chained scenes twice and ties the number of frames to the exit
 * code and the screenshot file. Scenes 0 and 1 only load the next scene and scene 2 adds an image,
 * so a run of one frame ends with nothing drawn and must return 1 without a file, while a run of
 * two frames must return 0 and leave one.
 */
#include "engine/app/game_runner.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/ui/elements.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Scenes 0 and 1 pass straight on to the next one; scene 2 shows a panel.
struct PassOn : Scene {
    int next;
    explicit PassOn(int n) : next(n) {}
    void Start(Context& context) override { context.LoadScene(next); }
};
struct Panel : Scene {
    void Start(Context& context) override {
        AddImageElement(context.tree().canvas(), "panel", {}, {400, 400}, {1, 0, 0, 1});
    }
};

TEST(RunGame, ScreenshotOfALastFrameThatDrewNothingIsAFailure) {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "zunder-runner-XXXXXX").string();
    const fs::path dir = mkdtemp(pattern.data());
    RunOptions options;
    options.headless = true;
    options.setup = [](Context& context) {
        context.scenes().Register(0, [] { return std::make_unique<PassOn>(1); });
        context.scenes().Register(1, [] { return std::make_unique<PassOn>(2); });
        context.scenes().Register(2, [] { return std::make_unique<Panel>(); });
    };
    struct Case {
        int frames;
        int exitCode;
    };
    // Frame 1 starts scene 1, which never shows; scene 2 draws from frame 2 on.
    for (const Case c : {Case{1, 1}, Case{2, 0}}) {
        SCOPED_TRACE(c.frames);
        options.frames = c.frames;
        // A name per case, so a file left by one run cannot satisfy the existence check of
        // another.
        options.screenshot = (dir / ("shot" + std::to_string(c.frames) + ".png")).string();
        EXPECT_EQ(RunGame(options), c.exitCode);
        EXPECT_EQ(fs::exists(options.screenshot), c.exitCode == 0);
    }
    EXPECT_TRUE(Log::Contains("no screenshot"));
    fs::remove_all(dir);
}

}  // namespace
}  // namespace engine
