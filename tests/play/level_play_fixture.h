#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/ui/canvas.h"
#include "play/game_scene_fixture.h"
#include "services/ads/ad_manager.h"
#include "services/ads/scripted_cached_video_network.h"
#include "services/ads/scripted_placement_ad_network.h"
#include "services/ads/scripted_unit_ad_network.h"
#include "storage/constant.h"
#include "storage/record_file.h"
#include "ui/shell_panels.h"

// A level of the game scene played on the fake clock, with a rewarded video the test
// finishes by hand. Frames are 1/64 s so that whole seconds add up exactly.
class LevelStatesTest : public GameSceneTest {
  protected:
    static constexpr double kStep = 1 / 64.0;

    LevelStatesTest() {
        auto network = std::make_unique<services::testing::ScriptedCachedVideoNetwork>();
        cached = network.get();
        ads = std::make_unique<services::AdManager>(
            services::AdManager::Networks{
                std::make_unique<services::testing::ScriptedUnitAdNetwork>(), std::move(network),
                std::make_unique<services::testing::ScriptedPlacementAdNetwork>()},
            services::AdSettings{},
            [this](std::function<void()> action) { context_.queue().Post(std::move(action)); },
            [](std::string_view) -> std::optional<std::string> {
                return R"({"listAdConfig":[{"adProvider":"chartboost","adKind":1003,)"
                       R"("adID":"lost","extraTag":""}]})";
            });
        ads->Start();
        // The game scene again, in a run that has the videos.
        NewRun({std::nullopt, ads.get()});
        StartScene();
    }
    ~LevelStatesTest() override { ads.reset(); }

    ui::ShellPanels& shell() { return scene().shell(); }
    std::string TimeLabel() { return scene().nodes().lbTime->label()->text(); }

    void DealLevel(int limitTime) {
        zunder::GameLevel level = Level(4, 4, 2);
        level.limitTime = limitTime;
        Deal(level);
        TakeSounds();
    }
    // Deals a level at an index of a catalogue of six of it; with keys, laid out as given.
    void DealAt(int index, zunder::GameLevel level, std::vector<int> keys = {}) {
        zunder::LevelController& c = controller();
        c.session().catalogue.gameLevels.assign(6, level);
        c.session().currentGameIndex = index;
        scene().nodes().panelHome->SetActive(false);
        scene().nodes().panelGame->SetActive(true);
        scene().nodes().boardTransform->SetActive(true);
        if (keys.empty()) {
            c.LoadNewGame(true);
        } else {
            c.LoadNewGame(true, std::move(keys));
        }
        Frames(2, kStep);
    }
    void Play(double seconds) { Frames(static_cast<int>(seconds / kStep + 0.5), kStep); }
    // A press and release on the centre of a canvas element, through the input router,
    // so whatever lies in front of the element gets the tap.
    void TapElement(const engine::NodeRef& element) {
        const engine::Rect r = engine::Canvas::BoundsInCanvas(*element);
        TapAt(context_.screen().CanvasToWindow({r.x + r.w / 2, r.y + r.h / 2}));
    }
    static bool Shown(const engine::NodeRef& node) { return node && node->ActiveInHierarchy(); }
    // The text of the saved game in progress, and the same parsed.
    static std::string SavedText() {
        return zunder::RecordFile::ReadText(zunder::Constant::GAME_ON_PROGRESS_FILE).text;
    }
    static nlohmann::json SavedGame() { return nlohmann::json::parse(SavedText(), nullptr, false); }
    // Plays a level until its time is up and the lost panel has come in.
    void RunOutOfTime(int limitTime) {
        DealLevel(limitTime);
        Play(limitTime + 1);
        ASSERT_TRUE(shell().lost().IsShown());
    }
    void WatchVideo(bool toTheEnd) {
        cached->FinishCaching();
        TapElement(shell().lost().btnViewAd);
        if (toTheEnd) cached->ReportCompleted();
        cached->ReportDismissed();
        Frames(1, kStep);  // the outcome reaches the game on the next frame
    }

    std::unique_ptr<services::AdManager> ads;
    services::testing::ScriptedCachedVideoNetwork* cached = nullptr;
};
