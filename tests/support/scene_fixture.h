#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "board/random_source.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/audio/recording_audio.h"
#include "engine/render/render_backend.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/time/clock.h"
#include "play/game_context.h"
#include "rewards/calendar.h"
#include "storage/stored_keys.h"

inline engine::RenderBackend& RenderBackendOf(engine::RenderBackend& backend) {
    return backend;
}

// The game's scenes run without a window: their own data directory and key-value store,
// the fake clock, audio that records and the run's game context, drawn by the backend
// given (the headless one, or a software picture a test looks at). Base is the gtest class
// the fixture is (a parameterised one for cases by language); the backend is built first,
// from the arguments given, and found by RenderBackendOf.
template <class Base, class Backend>
class SceneFixture : public Base {
  protected:
    template <class... Args>
    explicit SceneFixture(Args&&... backendArgs)
        : backend_(std::forward<Args>(backendArgs)...),
          store_(dir_ / "kv.sqlite3"),
          context_(RenderBackendOf(backend_), Services()),
          loop_(context_) {
        engine::DataDirectory::SetPath(dir_.path().string());
        board::Util::Seed(7);
    }
    ~SceneFixture() override { engine::DataDirectory::SetPath(""); }

    // What the tutorial and the game share in one run, built when the first scene needs it.
    zunder::GameContext& Game() {
        if (!game_) game_ = std::make_unique<zunder::GameContext>(context_, runOptions_);
        return *game_;
    }
    // The next scene starts a new run: the settings read again, the sound started afresh.
    // The scene in front keeps the old run's until it goes.
    void NewRun(zunder::GameContext::Options options = {}) {
        if (game_) retired_.push_back(std::move(game_));
        runOptions_ = std::move(options);
    }

    // Today's daily reward is taken, so the calendar does not open over the home panel, and
    // the booster lessons of the first levels are done; lesson tests forget them.
    void PassDailyAndLessons() {
        context_.keyValueStore().SetString(
            "daily_last_day", std::to_string(rewards::calendar::PackLocal(clock().WallSeconds())));
        for (const auto key :
             {zunder::StoredKeys::TUT_HINT_KEY, zunder::StoredKeys::TUT_RANDOM_KEY,
              zunder::StoredKeys::TUT_CHANGE_IMAGE_KEY, zunder::StoredKeys::TUT_REMOVE_BOMB_KEY})
            context_.keyValueStore().SetInt(key, 1);
    }
    // Registers the scene that `make` builds under its index and shows it at once.
    template <class Make>
    void ShowScene(int index, Make make) {
        context_.scenes().Register(index, std::move(make));
        context_.LoadScene(index);
        context_.ApplyPendingScene();
    }

    engine::RecordingAudio& audio() {
        return static_cast<engine::RecordingAudio&>(context_.audio());
    }
    engine::HeadlessDevice& device() {
        return static_cast<engine::HeadlessDevice&>(context_.device());
    }
    engine::FakeClock& clock() { return static_cast<engine::FakeClock&>(context_.clock()); }

    // The clips played since the last call, by file name without folder or extension.
    std::vector<std::string> TakeSounds() {
        std::vector<std::string> names;
        for (const auto& effect : audio().Effects()) {
            const auto slash = effect.clip.find_last_of('/');
            const auto dot = effect.clip.find_last_of('.');
            names.push_back(effect.clip.substr(slash + 1, dot - slash - 1));
        }
        audio().ClearRecord();
        return names;
    }

    void Frames(int count, double seconds = 1.0 / 60) {
        for (int i = 0; i < count; ++i) {
            clock().Advance(seconds);
            loop_.RunFrame(seconds);
        }
    }

    // The scene's own key-value store in the test's data directory, given to it as the
    // game's shell gives the real one.
    engine::Services Services() {
        engine::Services services;
        services.keyValueStore = &store_;
        return services;
    }

    TempDirectory dir_;
    Backend backend_;
    engine::KeyValueStore store_;
    // Outlive the scenes, which the context ends.
    std::vector<std::unique_ptr<zunder::GameContext>> retired_;
    std::unique_ptr<zunder::GameContext> game_;
    zunder::GameContext::Options runOptions_;
    engine::Context context_;
    engine::FrameLoop loop_;
};
