/*
 * Deals levels of chosen sizes and checks the fresh result: which pictures are used and how often,
 * where the tiles stand, how the camera fits the board, and what the labels, timer and bombs start
 * with. Level builds the description and Deal puts it on the scene; the checks then read the
 * board, the controller's session and the nodes. The last test also turns the reward wheel before
 * dealing, to show that the two do not share a random sequence.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "board/cell_geometry.h"
#include "play/game_scene_fixture.h"
#include "play/time_string.h"
#include "rewards/lucky_spin_controller.h"
#include "rewards/reward_panels.h"

namespace {

using zunder::LevelController;

class LevelDealTest : public GameSceneTest {
  protected:
    // Counts the tiles of each key over the whole board. It reads the tile of every cell without a
    // null check, so it is meant for a full, freshly dealt board.
    std::map<int, int> KeyCounts() {
        std::map<int, int> counts;
        const board::Board& board = Board();
        for (int i = 0; i < board.CellCount(); ++i) ++counts[board.GetCellAt(i).tile->key];
        return counts;
    }
    // Half the height the camera shows, in world units; a larger value makes the tiles look
    // smaller.
    float Ortho() { return context_.tree().mainCamera().camera()->orthographicSize; }
};

TEST_F(LevelDealTest, PicturesComeInTheCountsTheLevelAsksFor) {
    struct Case {
        int columns, rows, itemRepeat;
        std::map<int, int> counts;
    };
    // Keys count up from 10. A 4 x 4 board with repeat 2 needs 16 / 2 = 8 pictures, keys 10 to 17.
    // A 3 x 2 board with repeat 4 has 6 cells: four take key 10 and the two left over share key
    // 11.
    const Case cases[] = {
        {2, 2, 4, {{10, 4}}},
        {4, 4, 2, {{10, 2}, {11, 2}, {12, 2}, {13, 2}, {14, 2}, {15, 2}, {16, 2}, {17, 2}}},
        {3, 2, 4, {{10, 4}, {11, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows));
        Deal(Level(c.columns, c.rows, c.itemRepeat));
        EXPECT_EQ(KeyCounts(), c.counts);
        EXPECT_EQ(controller().session().loadTextures.size(), c.counts.size());
    }
}

TEST_F(LevelDealTest, EveryTileStandsOnItsCellCentreWithItsPicture) {
    Deal(Level(5, 6, 2));
    int tiles = 0;
    for (const auto& entry : KeyIndexes()) {
        EXPECT_TRUE(entry.ArrayCell.empty());
        for (const auto& tile : entry.tiles) {
            ++tiles;
            // Tile and cell must point at each other.
            EXPECT_EQ(tile->cell->tile, tile.get());
            engine::Node* node = controller().deal().NodeOf(*tile);
            ASSERT_NE(node, nullptr);
            EXPECT_EQ(node->parent(), scene().nodes().boardTransform.get());
            const engine::Vec3 centre = CellCentre(5, 6, tile->cell->Position());
            EXPECT_NEAR(node->WorldPosition().x, centre.x, 1e-4);
            EXPECT_NEAR(node->WorldPosition().y, centre.y, 1e-4);
            // A key less 10 is the index into the loaded pictures, so key 12 shows the third one.
            EXPECT_EQ(node->Find("picture")->sprite()->texture(),
                      controller().session().loadTextures[static_cast<size_t>(tile->key - 10)]);
        }
    }
    // 5 x 6 cells make 30 tiles; without this total, empty lists would pass the loops above
    // unchecked.
    EXPECT_EQ(tiles, 30);
}

TEST_F(LevelDealTest, ANewSetIsDrawnOnlyFromSetsThatAreOnAndUnlocked) {
    auto& packs = controller().texturePacks().packs;
    ASSERT_GE(packs.size(), 3u);
    for (auto& pack : packs) pack.Enable = pack.Unlocked = true;
    // Set 0 is on but locked and set 1 is unlocked but off, so each condition has to rule out a
    // set by itself.
    packs[0].Unlocked = false;
    packs[1].Enable = false;
    std::set<int> chosen;
    for (int i = 0; i < 30; ++i) {
        Deal(Level(4, 4, 2));
        chosen.insert(controller().session().texturePackIndex);
    }
    EXPECT_FALSE(chosen.contains(0));
    EXPECT_FALSE(chosen.contains(1));
    // More than one set over 30 deals shows that the choice varies and is not stuck on the first
    // set allowed.
    EXPECT_GT(chosen.size(), 1u);

    // Dealing again without a new set keeps the pictures.
    const auto pictures = controller().session().loadTextures;
    controller().LoadNewGame(false);
    EXPECT_EQ(controller().session().loadTextures, pictures);
}

TEST_F(LevelDealTest, ThreeColumnsAreFittedAsIfThereWereFour) {
    Deal(Level(4, 6, 2));
    const float four = Ortho();
    Deal(Level(3, 6, 2));
    EXPECT_FLOAT_EQ(Ortho(), four);
    const engine::Rect& v = context_.screen().viewport();
    EXPECT_FLOAT_EQ(four, controller().data().layout.FitOrthographicSize(
                              4, 6, controller().cameraFit().remainWidth,
                              controller().cameraFit().remainHeight, v.w, v.h));
    Deal(Level(8, 12, 2));
    EXPECT_GT(Ortho(), four);
}

TEST_F(LevelDealTest, TheBoardStaysInItsAreaWhateverItsSize) {
    for (auto [columns, rows] : {std::pair{4, 5}, {9, 16}, {8, 10}}) {
        Deal(Level(columns, rows, 2));
        const engine::Vec2 top = context_.WorldToCanvas(CellAt(0, rows - 1).tile->position);
        const engine::Vec2 bottom = context_.WorldToCanvas(CellAt(0, 0).tile->position);
        // Half a tile in canvas units: tileSize / 200 is half its width at 100 pixels per world
        // unit, and the canvas height over 2 * Ortho() is the canvas units per world unit. For
        // example, a tile of 100, a height of 1280 and a size of 6.4 give 0.5 * 100 = 50.
        const float half = static_cast<float>(controller().data().layout.tileSize) / 200.0f *
                           context_.screen().referenceSize().y / (2 * Ortho());
        EXPECT_LT(top.y + half, 1280 - 96) << columns << " x " << rows << " under the top bar";
        EXPECT_GT(bottom.y - half, 1280 - 96 - 11 - controller().cameraFit().remainHeight - 1)
            << columns << " x " << rows;
    }
}

TEST_F(LevelDealTest, TheLabelsShowTheFreshLevel) {
    zunder::GameLevel level = Level(4, 4, 2);
    level.number = 17;
    level.limitTime = 185;
    Deal(level);
    LevelController& c = controller();
    EXPECT_EQ(scene().nodes().lbLevel->label()->text(), "17");
    EXPECT_EQ(scene().nodes().lbTime->label()->text(), "03:05");
    EXPECT_EQ(scene().nodes().lbStar->label()->text(), "0");
    EXPECT_EQ(c.session().timer.totalTime, 185);
    EXPECT_EQ(c.session().timer.remainTime, 185);
    EXPECT_EQ(c.session().timer.gamePlayStatus, zunder::LevelTimer::GAME_PLAYING);
    EXPECT_EQ(scene().nodes().timePanel->activeSelf(), c.session().timeMode);
    Frames(30);  // half a second: still the full time
    EXPECT_EQ(scene().nodes().lbTime->label()->text(), "03:05");
    // 31 more frames make 61 in all, just past one second, so the label drops by one.
    Frames(31);
    EXPECT_EQ(scene().nodes().lbTime->label()->text(), "03:04");
}

TEST_F(LevelDealTest, TheLevelsBombsWaitAsCopies) {
    zunder::GameLevel level = Level(4, 4, 2);
    zunder::BoomMap bomb;
    bomb.position = board::Vector2I(1, 2);
    bomb.timeLength = 40;
    level.boomMaps = {bomb, bomb};
    Deal(level);
    ASSERT_EQ(controller().session().boomMaps.size(), 2u);
    // Changing the session's copy must leave the level's own bomb at 0, or a replay would start
    // with a timer already used.
    controller().session().boomMaps[0].timeRemain = 3;
    EXPECT_EQ(controller().session().CurrentLevel().boomMaps[0].timeRemain, 0);
    EXPECT_TRUE(controller().session().spawnBomb.empty());
    EXPECT_TRUE(controller().session().arrayBomb.empty());
}

TEST_F(LevelDealTest, ASeededDealIsTheSameWhateverTheWheelDid) {
    rewards::LuckySpinController& wheel = scene().rewards().spin();
    std::vector<int> first;
    for (int spins : {0, 1, 3}) {
        SCOPED_TRACE(std::to_string(spins) + " spins");
        // Seeded before the spins, so a wheel drawing from the same sequence would shift the deal
        // that follows.
        board::Util::Seed(11);
        for (int i = 0; i < spins; ++i) {
            wheel.StartSpin();
            // The cap of 1000 frames keeps a wheel that never stops from hanging the test; the
            // check after the loop reports it.
            for (int frame = 0; frame < 1000 && wheel.spinning; ++frame) Frames(1);
            EXPECT_FALSE(wheel.spinning);
        }
        Deal(Level(6, 6, 2));
        std::vector<int> keys;
        const board::Board& board = Board();
        for (int i = 0; i < board.CellCount(); ++i) keys.push_back(board.GetCellAt(i).tile->key);
        // The run without spins sets the layout that the runs with 1 and 3 spins must repeat cell
        // by cell.
        if (first.empty()) first = keys;
        EXPECT_EQ(keys, first);
    }
}

}  // namespace
