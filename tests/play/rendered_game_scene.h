#pragma once

#include <SDL.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>

#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/input/input_router.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/resources/asset_directory.h"
#include "engine/scene/node.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/text/translation.h"
#include "play/game_context.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rewards/calendar.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"
#include "support/scene_fixture.h"
#include "ui/shell_panels.h"

// SDL's software renderer drawing into a picture in memory.
struct SoftwarePicture {
    SoftwarePicture(int width, int height)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer(SDL_CreateSoftwareRenderer(surface)) {
        backend.emplace(renderer, engine::ShippedFontPath());
    }
    ~SoftwarePicture() {
        backend.reset();
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
    SoftwarePicture(const SoftwarePicture&) = delete;
    SoftwarePicture& operator=(const SoftwarePicture&) = delete;

    SDL_Surface* surface;
    SDL_Renderer* renderer;
    std::optional<engine::SdlRenderBackend> backend;
};

inline engine::RenderBackend& RenderBackendOf(SoftwarePicture& picture) {
    return *picture.backend;
}

// The game scene drawn by the software renderer into a 720 x 1280 picture (or one of
// another size, in the arrangement its shape asks for), on a desktop, past today's reward
// and the booster lessons, so every panel can be opened and looked at. A fixture
// parameterised by a language shows the scene in it.
template <class Base, int Width = 720, int Height = 1280>
class RenderedGameScene : public SceneFixture<Base, SoftwarePicture> {
  protected:
    using Fixture = SceneFixture<Base, SoftwarePicture>;
    using Fixture::backend_;
    using Fixture::context_;
    using Fixture::dir_;
    using Fixture::Game;
    using Fixture::loop_;
    static constexpr int kW = Width, kH = Height;

    RenderedGameScene() : Fixture(kW, kH) {
        engine::Log::SetQuiet(true);
        if constexpr (std::is_base_of_v<::testing::WithParamInterface<std::string>, Base>) {
            EXPECT_TRUE(engine::SetLanguage(Base::GetParam()));
        }
        this->PassDailyAndLessons();
        // A desktop, whose vibration switch carries a note under its name.
        this->device().SetVibrator(false);
        this->ShowScene(2, [this] { return std::make_unique<zunder::GameScene>(Game()); });
        Settle();
    }
    ~RenderedGameScene() override {
        if constexpr (std::is_base_of_v<::testing::WithParamInterface<std::string>, Base>)
            engine::SetLanguage("en");
        engine::Log::SetQuiet(false);
    }
    zunder::GameScene& scene() { return *static_cast<zunder::GameScene*>(context_.scene()); }
    zunder::LevelController& controller() { return *scene().controller(); }
    ui::ShellPanels& shell() { return scene().shell(); }

    // Long enough for any panel to spring in and its sequences to settle.
    void Settle(double seconds = 2) {
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            static_cast<engine::FakeClock&>(context_.clock()).Advance(1.0 / 60);
            loop_.RunFrame(1.0 / 60);
        }
    }
    void Click(const std::string& name) {
        for (engine::Node* b : context_.input().ScopedButtons(context_.tree().canvas())) {
            if (b->name() != name) continue;
            b->button()->Press();
            b->button()->Click();
            Settle();
            return;
        }
        ADD_FAILURE() << "no button " << name << " to press";
    }
    void Back() {
        context_.input().KeyDown(engine::Key::Back);
        Settle();
    }

    // Opens every panel a player reaches without winning a level, one at a time, and
    // hands each one's name to the check while it stands in front.
    void VisitEveryPanel(const std::function<void(const std::string&)>& check) {
        check("home");
        Click("btnSettings");
        check("settings");
        for (const char* opener : {"btnHelp", "btnRate", "btnImageSets", "btnMusicSelection",
                                   "btnBackgroundSelection"}) {
            Click(opener);
            check(opener);
            Back();
        }
        Back();
        Click("btnDaily");
        check("daily");
        Back();
        Click("btnLuckySpin");
        check("spin");
        Back();
        Click("btnPlayPause");
        check("level");
        shell().ShowLostPanel(0);
        Settle();
        check("lost");
        shell().GamePlayCloseAllPanel();
        Settle();
        // A hint with none left offers more.
        Game().settings().totalHint = 0;
        Click("btnHint");
        check("addReward");
    }
};
