#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>

#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "play/level_end_panels.h"
#include "rendered_game_scene.h"

namespace {

namespace fs = std::filesystem;

// Every panel a player reaches opens in a phone-shaped and in a wide picture (the window
// test's sizes), each in the arrangement its shape asks for. The pictures of those the
// window test cannot reach by clicks (a lost level, a booster run out, the grand finish)
// land in the build tree's artefacts/arrangements/ beside its own, to be looked at
// (docs/arrangements/ keeps a copy).
template <int W, int H>
class PanelPictures : public RenderedGameScene<::testing::Test, W, H> {
  protected:
    using Scene = RenderedGameScene<::testing::Test, W, H>;

    std::string Arrangement() {
        nlohmann::ordered_json state;
        this->context_.scene()->AddState(state);
        return state.value("arrangement", "");
    }
    bool Front(const std::string& panel) {
        nlohmann::ordered_json state;
        this->context_.scene()->AddState(state);
        const auto& panels = state["panels"];
        return !panels.empty() && panels.back() == panel;
    }
    void Keep(const std::string& name) {
        this->loop_.ForceRedraw();
        this->loop_.RunFrame(0);
        const fs::path folder = fs::path(ZUNDER_BINARY_DIR) / "artefacts" / "arrangements";
        fs::create_directories(folder);
        const std::string file = Arrangement() + "_" + name + ".png";
        EXPECT_TRUE(this->backend_.backend->SavePng((folder / file).string())) << file;
    }
    // A toast tells the player something without hiding the tiles they are playing.
    void ExpectToastClearOfTheBoard() {
        const engine::Node* toast = this->shell().toastParent().Find("panelToast");
        ASSERT_NE(toast, nullptr);
        const engine::Rect box = engine::Canvas::BoundsInCanvas(*toast);
        const engine::Screen& screen = this->context_.screen();
        const engine::Vec2 topLeft = screen.CanvasToWindow({box.x, box.y + box.h});
        const engine::Vec2 bottomRight = screen.CanvasToWindow({box.x + box.w, box.y});
        nlohmann::ordered_json state;
        this->context_.scene()->AddState(state);
        ASSERT_FALSE(state["tiles"].empty());
        for (const auto& tile : state["tiles"]) {
            const float x = tile["x"], y = tile["y"], w = tile["w"], h = tile["h"];
            EXPECT_TRUE(x + w <= topLeft.x || bottomRight.x <= x || y + h <= topLeft.y ||
                        bottomRight.y <= y)
                << "the toast covers the tile at column " << tile["column"] << ", row "
                << tile["row"];
        }
    }
    void Walk(const char* arrangement) {
        EXPECT_EQ(Arrangement(), arrangement);
        this->VisitEveryPanel([this](const std::string& name) {
            for (const auto& [opened, picture] :
                 {std::pair{"btnRate", "rating"}, std::pair{"btnImageSets", "imageSets"},
                  std::pair{"lost", "lost"}, std::pair{"addReward", "addReward"}})
                if (name == opened) Keep(picture);
        });
        EXPECT_TRUE(Front("addReward"));
        this->Back();
        this->shell().ShowToast("Saved", 1);
        this->Settle(0.5);
        ExpectToastClearOfTheBoard();
        Keep("toast");
        zunder::PanelGrandFinishedController& finish = this->scene().levelEnd().grandFinished();
        finish.Show();
        finish.ShowFinishedDialog();
        this->Settle();
        EXPECT_TRUE(finish.IsShown());
        Keep("grandFinished");
    }
};

using TallPictures = PanelPictures<450, 800>;
using WidePictures = PanelPictures<1280, 720>;

TEST_F(TallPictures, EveryPanelOpensInThePortraitArrangement) {
    Walk("portrait");
}

TEST_F(WidePictures, EveryPanelOpensInTheLandscapeArrangement) {
    Walk("landscape");
}

}  // namespace
