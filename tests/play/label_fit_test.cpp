#include <SDL.h>
#include <gtest/gtest.h>

#include <iostream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/shell/state_dump.h"
#include "board/random_source.h"
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/app/frame_loop.h"
#include "engine/core/log.h"
#include "engine/render/sdl_render_backend.h"
#include "engine/resources/asset_directory.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/key_value_store.h"
#include "engine/storage/temp_directory.h"
#include "engine/system/headless_device.h"
#include "engine/text/translation.h"
#include "engine/ui/canvas.h"
#include "play/game_scene.h"
#include "play/level_controller.h"
#include "rewards/calendar.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"
#include "ui/shell_panels.h"

namespace {

// Every panel drawn in one language, as the contrast test visits them: no label may
// overflow its box, whatever size or wrapping it needed to fit.
class LabelFitTest : public ::testing::TestWithParam<std::string> {
  protected:
    static constexpr int kW = 720, kH = 1280;

    LabelFitTest()
        : surface_(SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32)),
          renderer_(SDL_CreateSoftwareRenderer(surface_)),
          backend_(renderer_, engine::ShippedFontPath()),
          store_(dir_ / "kv.sqlite3"),
          context_(backend_, Services()),
          loop_(context_) {
        engine::DataDirectory::SetPath(dir_.path().string());
        zunder::GameSettings::ForgetSharedInstance();
        engine::Log::SetQuiet(true);
        EXPECT_TRUE(engine::SetLanguage(GetParam()));
        board::Util::Seed(7);
        context_.keyValueStore().SetString(
            "daily_last_day",
            std::to_string(rewards::calendar::PackLocal(context_.clock().WallSeconds())));
        for (const auto key :
             {zunder::StoredKeys::TUT_HINT_KEY, zunder::StoredKeys::TUT_RANDOM_KEY,
              zunder::StoredKeys::TUT_CHANGE_IMAGE_KEY, zunder::StoredKeys::TUT_REMOVE_BOMB_KEY})
            context_.keyValueStore().SetInt(key, 1);
        static_cast<engine::HeadlessDevice&>(context_.device()).SetVibrator(false);
        context_.scenes().Register(2, [] { return std::make_unique<zunder::GameScene>(); });
        context_.LoadScene(2);
        context_.ApplyPendingScene();
        Settle();
    }
    ~LabelFitTest() override {
        zunder::SoundManager::Shutdown();
        zunder::GameSettings::ForgetSharedInstance();
        engine::SetLanguage("en");
        engine::Log::SetQuiet(false);
        engine::DataDirectory::SetPath("");
        SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(surface_);
    }
    engine::Services Services() {
        engine::Services s;
        s.keyValueStore = &store_;
        return s;
    }
    zunder::LevelController& controller() {
        return *static_cast<zunder::GameScene*>(context_.scene())->controller();
    }
    ui::ShellPanels& shell() { return *controller().shellPanels; }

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

    // Every label of the front panel as drawn now: none may be squeezed; those that
    // needed a smaller size or a break are noted for the record.
    void Check(const std::string& panel) {
        loop_.ForceRedraw();
        loop_.RunFrame(0);
        engine::Node* scope = context_.input().inputScope();
        Visit(scope ? *scope : context_.tree().canvas(), panel);
    }
    void Visit(const engine::Node& node, const std::string& panel) {
        if (!node.activeSelf() || engine::Canvas::GroupAlpha(node) <= 0) return;
        if (const engine::Label* l = node.label(); l && !l->text().empty() && l->color().a > 0) {
            const engine::LabelFit& fit = l->fit();
            EXPECT_TRUE(fit.fits) << GetParam() << ", " << panel << ": " << node.name() << " \""
                                  << l->text() << "\" overflows its box";
            if (fit.scale < 1 || fit.wrapped) {
                const std::string note = node.name() + " \"" + l->text() + "\"" +
                                         (fit.scale < 1 ? " smaller" : "") +
                                         (fit.wrapped ? " wrapped" : "");
                if (seen_.insert(note).second)
                    std::cout << "[" << GetParam() << "] " << panel << ": " << note << '\n';
            }
        }
        for (const auto& child : node.children()) Visit(*child, panel);
    }

    TempDirectory dir_;
    SDL_Surface* surface_;
    SDL_Renderer* renderer_;
    engine::SdlRenderBackend backend_;
    engine::KeyValueStore store_;
    engine::Context context_;
    engine::FrameLoop loop_;
    std::set<std::string> seen_;
};

TEST_P(LabelFitTest, EveryPanelsLabelsFitTheirBoxes) {
    Check("home");
    Click("btnSettings");
    Check("settings");
    for (const char* opener :
         {"btnHelp", "btnRate", "btnImageSets", "btnMusicSelection", "btnBackgroundSelection"}) {
        Click(opener);
        Check(opener);
        Back();
    }
    Back();
    Click("btnDaily");
    Check("daily");
    Back();
    Click("btnLuckySpin");
    Check("spin");
    Back();
    Click("btnPlayPause");
    Check("level");
    shell().ShowLostPanel(0);
    Settle();
    Check("lost");
    shell().GamePlayCloseAllPanel();
    Settle();
    controller().gameSettings->totalHint = 0;
    Click("btnHint");
    Check("addReward");
}

// The dump lists every label seen with its text as shown, its box and how it fitted; a
// text no size down to the floor can hold is said not to fit (the backend squeezes it in).
class LabelDumpTest : public LabelFitTest {};

TEST_P(LabelDumpTest, TheDumpNamesTheLanguageAndEveryLabelWithItsFit) {
    loop_.ForceRedraw();
    loop_.RunFrame(0);
    auto state = zunder::StateDump::Snapshot(context_);
    EXPECT_EQ(state["language"], "de");
    const auto find = [](const nlohmann::ordered_json& labels, const std::string& text) {
        for (const auto& l : labels)
            if (l["text"] == text) return l;
        return nlohmann::ordered_json();
    };
    const auto play = find(state["labels"], "SPIELEN");
    ASSERT_FALSE(play.is_null()) << state["labels"].dump();
    EXPECT_EQ(play["name"], "Text");
    EXPECT_TRUE(play["fits"]);
    EXPECT_GT(play["w"].get<int>(), 0);
    EXPECT_GT(play["h"].get<int>(), 0);

    engine::Node* tagline = context_.tree().canvas().Find("panelHome/Tagline");
    ASSERT_NE(tagline, nullptr);
    const std::string endless(400, 'W');
    tagline->label()->SetText(endless);
    loop_.ForceRedraw();
    loop_.RunFrame(0);
    const auto squeezed = find(zunder::StateDump::Snapshot(context_)["labels"], endless);
    ASSERT_FALSE(squeezed.is_null());
    EXPECT_FALSE(squeezed["fits"]);
    EXPECT_NEAR(squeezed["scale"].get<double>(), 0.7, 0.04);
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelFitTest,
                         ::testing::Values("en", "de", "fr", "es", "pt_BR", "pseudo"),
                         [](const auto& info) { return info.param; });
INSTANTIATE_TEST_SUITE_P(German, LabelDumpTest, ::testing::Values("de"));

}  // namespace
