#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "board/cell_geometry.h"
#include "board/play_field.h"
#include "board/shift_rules.h"
#include "engine/ui/canvas.h"
#include "play/level_play_fixture.h"
#include "play/rule_banner.h"
#include "ui/panel_game_controller.h"
#include "ui/panel_home_controller.h"

namespace {

constexpr engine::Vec2 kPortrait{720, 1280};
constexpr engine::Vec2 kLandscape{1920, 1080};

class BoardViewTest : public LevelStatesTest {
  protected:
    void Resize(engine::Vec2 size) {
        backend_.SetOutputSize(size);
        context_.screen().SetWindowSize(size);
        Frames(2, kStep);
    }
    nlohmann::ordered_json State() {
        nlohmann::ordered_json state;
        context_.scene()->AddState(state);
        return state;
    }
    zunder::LevelSession& session() { return controller().session(); }
    engine::Rect Bounds(const engine::NodeRef& node) {
        return engine::Canvas::BoundsInCanvas(*node);
    }
    // Taps the index's first pair where its tiles are drawn and lets the slides end.
    void MatchFirstPair() {
        const board::PairMatch pair = FirstPair();
        TapAt(WindowOf(pair.minCell->tile->position));
        TapAt(WindowOf(pair.maxCell->tile->position));
        Play(0.5);
    }
    // Every tile stands where the view draws its cell: columns up the screen and rows
    // leftwards when turned.
    void ExpectTilesOnTheirCells() {
        const board::Board& board = Board();
        const board::CellGeometry& geometry = session().playField->geometry();
        const engine::Vec3 at = scene().nodes().boardTransform->WorldPosition();
        for (const auto& entry : KeyIndexes()) {
            for (const auto& tile : entry.tiles) {
                const engine::Node* node = controller().deal().NodeOf(*tile);
                ASSERT_NE(node, nullptr);
                const engine::Vec3 local =
                    geometry.CellCentre(board.TotalColumn, board.TotalRow, tile->cell->Position());
                EXPECT_NEAR(node->WorldPosition().x, at.x + local.x, 1e-3f);
                EXPECT_NEAR(node->WorldPosition().y, at.y + local.y, 1e-3f);
            }
        }
    }
};

TEST_F(BoardViewTest, ResizingToLandscapeAndBackKeepsTheLevelTheSelectionAndThePanels) {
    const engine::Rect topBar = Bounds(scene().nodes().btnPause);
    const engine::Rect boosters = Bounds(scene().nodes().panelGameController->bottomBar);
    Deal(Level(6, 8, 2, board::SHIFT_DOWN));
    const board::PairMatch pair = FirstPair();
    TapAt(WindowOf(pair.minCell->tile->position));
    ASSERT_EQ(session().pickedCell, pair.minCell);
    EXPECT_EQ(State()["arrangement"], "portrait");
    const auto tiles = State()["tiles"];

    Resize(kLandscape);
    auto state = State();
    EXPECT_EQ(state["arrangement"], "landscape");
    EXPECT_EQ(state["transposed"], true);
    EXPECT_EQ(session().pickedCell, pair.minCell);
    EXPECT_EQ(State()["level"], 0);
    // The bars stand beside the board: the pause button on the left, the boosters right.
    const float width = context_.screen().referenceSize().x;
    EXPECT_LT(Bounds(scene().nodes().btnPause).x, width * 0.15f);
    EXPECT_GT(Bounds(scene().nodes().panelGameController->bottomBar).x, width * 0.8f);
    // Larger tiles than the letterboxed column gave.
    const float letterbox = kLandscape.y / kPortrait.y;
    EXPECT_GT(state["tiles"][0]["w"].get<float>(), tiles[0]["w"].get<float>() * letterbox * 1.6f);
    ExpectTilesOnTheirCells();
    // Down the model is right on screen, up the columns is up the screen.
    EXPECT_GT(WindowOf(CellAt(0, 0).tile->position).x, WindowOf(CellAt(0, 1).tile->position).x);
    EXPECT_LT(WindowOf(CellAt(1, 0).tile->position).y, WindowOf(CellAt(0, 0).tile->position).y);
    // The selected tile is still the one tapped: the second of the pair finishes the match.
    TapAt(WindowOf(pair.maxCell->tile->position));
    Play(2);  // the stars land, so the pause keeps the level
    EXPECT_EQ(TileCount(), 6 * 8 - 2);

    // A panel in front stays in front, through both changes.
    TapElement(scene().nodes().btnPause);
    Play(1);
    ASSERT_TRUE(shell().home().IsShown());
    const auto panels = State()["panels"];

    Resize(kPortrait);
    state = State();
    EXPECT_EQ(state["arrangement"], "portrait");
    EXPECT_EQ(state["transposed"], false);
    EXPECT_EQ(state["panels"], panels);
    EXPECT_TRUE(shell().home().IsShown());
    // Portrait is exactly as it was.
    const engine::Rect pauseNow = Bounds(scene().nodes().btnPause);
    const engine::Rect barNow = Bounds(scene().nodes().panelGameController->bottomBar);
    EXPECT_EQ(std::vector<float>({pauseNow.x, pauseNow.y, pauseNow.w, pauseNow.h}),
              std::vector<float>({topBar.x, topBar.y, topBar.w, topBar.h}));
    EXPECT_EQ(std::vector<float>({barNow.x, barNow.y, barNow.w, barNow.h}),
              std::vector<float>({boosters.x, boosters.y, boosters.w, boosters.h}));
    Resize(kLandscape);
    EXPECT_EQ(State()["panels"], panels);
    EXPECT_TRUE(shell().home().IsShown());
    // Play brings the saved level back, turned as this window wants it.
    TapElement(shell().home().btnPlayPause);
    Play(0.5);
    EXPECT_EQ(TileCount(), 6 * 8 - 2);
    EXPECT_EQ(State()["transposed"], true);
    ExpectTilesOnTheirCells();
}

// On a turned board the rule banner and the pill's badge name the screen's direction, also
// across a live switch between arrangements; the dump's shiftRule stays the model's.
TEST_F(BoardViewTest, TheRuleBannerAndBadgeNameTheScreensDirection) {
    const std::array<std::string, 9> names{"",
                                           "Tiles slide left",
                                           "Tiles slide right",
                                           "Tiles slide up",
                                           "Tiles slide down",
                                           "Tiles slide out sideways",
                                           "Tiles slide out up and down",
                                           "Tiles slide in sideways",
                                           "Tiles slide in up and down"};
    // Model rule -> the rule as seen on the turned board.
    const std::array<int, 9> turnedRule{0, 4, 3, 1, 2, 6, 5, 8, 7};
    const engine::Node& banner = *scene().nodes().ruleBanner;
    const engine::Node& badge = *scene().nodes().ruleIcon;
    const auto expectSeen = [&](int seen, bool bannerShown) {
        EXPECT_EQ(banner.activeSelf(), bannerShown);
        ASSERT_TRUE(badge.ActiveInHierarchy());
        const std::string picture = "ic_rule_" + std::to_string(seen);
        EXPECT_NE(badge.image()->texture()->name().find(picture), std::string::npos);
        if (!bannerShown) return;
        EXPECT_EQ(banner.Find("lbRule")->label()->text(), names[static_cast<size_t>(seen)]);
        EXPECT_NE(banner.Find("Arrow")->image()->texture()->name().find(picture),
                  std::string::npos);
    };
    for (const bool landscape : {false, true}) {
        for (int rule = 0; rule <= 8; ++rule) {
            SCOPED_TRACE(std::string(landscape ? "turned" : "upright") + " rule " +
                         std::to_string(rule));
            Resize(landscape ? kLandscape : kPortrait);
            Deal(Level(4, 8, 2, rule));
            auto state = State();
            ASSERT_EQ(state["transposed"], landscape);
            EXPECT_EQ(state["shiftRule"], rule);
            const auto panels = state["panels"].get<std::vector<std::string>>();
            EXPECT_EQ(std::find(panels.begin(), panels.end(), "ruleBanner") != panels.end(),
                      rule != 0);
            if (rule == 0) {
                EXPECT_FALSE(badge.ActiveInHierarchy());
                continue;
            }
            const int seen = landscape ? turnedRule[static_cast<size_t>(rule)] : rule;
            const int other = landscape ? rule : turnedRule[static_cast<size_t>(rule)];
            expectSeen(seen, true);
            // The window switches while the banner still shows: its words and arrow follow.
            Resize(landscape ? kPortrait : kLandscape);
            ASSERT_EQ(State()["transposed"], !landscape);
            EXPECT_EQ(State()["shiftRule"], rule);
            expectSeen(other, true);
            // After the banner, the badge alone follows a switch back.
            Play(zunder::RuleBanner::SHOW_SECONDS);
            Resize(landscape ? kLandscape : kPortrait);
            expectSeen(seen, false);
        }
    }
}

// Plays a tall board through by taps, noting the saved record after a few matches.
struct PlayedThrough {
    std::string savedMidway;
    int matches = 0;
    bool cleared = false;
};

class TransposedPlayTest : public BoardViewTest, public ::testing::WithParamInterface<int> {
  protected:
    PlayedThrough PlayThrough(bool landscape) {
        PlayedThrough out;
        Resize(landscape ? kLandscape : kPortrait);
        board::Util::Seed(11);
        std::vector<int> keys;
        for (int i = 0; i < 4 * 8; ++i) keys.push_back(10 + (i / 2) % 6);
        Deal(Level(4, 8, 2, GetParam()), keys);
        EXPECT_EQ(State()["transposed"], landscape);
        while (TileCount() > 0 && out.matches < 40 && !Pairs().empty()) {
            MatchFirstPair();
            ++out.matches;
            if (TileCount() > 0) ExpectTilesOnTheirCells();
            if (out.matches == 5) {
                controller().OnApplicationPause(true);
                out.savedMidway = SavedText();
                controller().OnApplicationPause(false);
                Play(0.1);
            }
        }
        out.cleared = TileCount() == 0;
        return out;
    }
};

TEST_P(TransposedPlayTest, ATurnedBoardPlaysAsTheUpright) {
    const PlayedThrough upright = PlayThrough(false);
    StartScene();
    const PlayedThrough turned = PlayThrough(true);
    EXPECT_TRUE(upright.cleared);
    EXPECT_TRUE(turned.cleared);
    EXPECT_EQ(turned.matches, upright.matches);
    EXPECT_FALSE(upright.savedMidway.empty());
    EXPECT_EQ(turned.savedMidway, upright.savedMidway);
}

// Named after the rule, as the level's `scroll` values go.
std::string RuleCaseName(const ::testing::TestParamInfo<int>& info) {
    static constexpr std::array<const char*, 9> kNames{
        "None",          "Left",        "Right",        "Up",        "Down",
        "HorizontalOut", "VerticalOut", "HorizontalIn", "VerticalIn"};
    return kNames[static_cast<size_t>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(EveryShiftRule, TransposedPlayTest, ::testing::Range(0, 9), RuleCaseName);

}  // namespace
