/*
 * Feeds small JSON catalogues to the level parser and checks the structs that come out, then
 * checks the arithmetic on sizes set by hand. Parse gives a result that tests as false when the
 * text cannot be read, and fills the error string handed to it. A level that reads well but cannot
 * be laid out stays in the list, and CannotBeDealt gives the reason when asked.
 */
#include "play/game_level.h"

#include <gtest/gtest.h>

#include "storage/booster_kind.h"

namespace {

using zunder::GameLevelDataList;

TEST(GameLevelDataList, ReadsLevelsWithTheirBombsAndKeepsDefaultsForMissingKeys) {
    const auto list = GameLevelDataList::Parse(R"({"gameLevels": [
        {"number": 4, "totalRow": 6, "totalColumn": 6, "itemRepeat": 3, "scroll": 2,
         "boomMaps": [{"position": {"row": 2, "column": 5}, "timeLength": 40,
                       "timeRemain": 30, "timeSpaw": 7, "genMode": 1002}],
         "levelRewards": [{"rewardKind": 1001, "amount": 2, "limitPoint": 50}],
         "limitTime": 220, "timeExchange": 10, "unknown": true},
        {"number": 5, "totalRow": 2, "totalColumn": 2, "itemRepeat": 4,
         "boomMaps": [{"timeLength": 9}]}]})");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->gameLevels.size(), 2u);
    const zunder::GameLevel& a = list->gameLevels[0];
    EXPECT_EQ(a.number, 4);
    EXPECT_EQ(a.scroll, 2);
    EXPECT_EQ(a.limitTime, 220);
    // 6 x 6 is 36 cells, and 3 tiles to a kind make 12 kinds.
    EXPECT_EQ(a.Kinds(), 12);
    ASSERT_EQ(a.boomMaps.size(), 1u);
    // Vector2I takes the column first, so row 2 and column 5 in the text become (5, 2).
    EXPECT_EQ(a.boomMaps[0].position, board::Vector2I(5, 2));
    EXPECT_EQ(a.boomMaps[0].timeRemain, 30);
    EXPECT_EQ(a.boomMaps[0].genMode, zunder::BoomMap::BOOM_ON_EDGE);
    ASSERT_EQ(a.levelRewards.size(), 1u);
    EXPECT_EQ(a.levelRewards[0].rewardKind, zunder::BoosterKind::HINT);
    const zunder::GameLevel& b = list->gameLevels[1];
    EXPECT_EQ(b.scroll, 0);
    EXPECT_EQ(b.limitTime, 0);
    EXPECT_TRUE(b.levelRewards.empty());
    EXPECT_EQ(b.boomMaps[0].position, board::Vector2I()) << "no position is no cell";
    EXPECT_EQ(b.Kinds(), 1);
}

TEST(GameLevelDataList, KindsRoundUp) {
    zunder::GameLevel level;
    level.totalColumn = 16;
    level.totalRow = 8;
    level.itemRepeat = 4;
    EXPECT_EQ(level.Kinds(), 32);
    level.itemRepeat = 6;
    // 128 cells over 6 give 21.33, and the remainder needs a kind of its own, hence 22.
    EXPECT_EQ(level.Kinds(), 22);
}

TEST(GameLevelDataList, RefusesACatalogueItCannotRead) {
    // A key that is present with null or the wrong type is refused, unlike a missing key, which
    // falls back to its default.
    const char* cases[] = {
        "not json",
        R"({"gameLevels": "none"})",
        R"({"gameLevels": [{"number": "one", "totalRow": 2, "totalColumn": 2, "itemRepeat": 2}]})",
        R"({"gameLevels": [{"totalRow": null, "totalColumn": 2, "itemRepeat": 2}]})",
    };
    for (const char* text : cases) {
        std::string error;
        EXPECT_FALSE(GameLevelDataList::Parse(text, &error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(GameLevelDataList, KeepsALevelItCannotDealAndSaysWhy) {
    // 3 x 3 has nine cells, an odd number that pairs cannot fill; a repeat of 0 leaves nothing to
    // divide by; 40 x 40 at 2 asks for 800 kinds; 0 columns give no cells.
    const struct {
        int columns, rows, itemRepeat;
        bool dealable;
    } cases[] = {
        {4, 4, 2, true}, {3, 3, 2, false}, {2, 2, 0, false}, {40, 40, 2, false}, {0, 2, 2, false},
    };
    for (const auto& c : cases) {
        const std::string text = R"({"gameLevels": [{"number": 5, "totalColumn": )" +
                                 std::to_string(c.columns) + R"(, "totalRow": )" +
                                 std::to_string(c.rows) + R"(, "itemRepeat": )" +
                                 std::to_string(c.itemRepeat) + "}]}";
        const auto list = GameLevelDataList::Parse(text);
        ASSERT_TRUE(list) << text;
        const auto why = list->gameLevels.at(0).CannotBeDealt();
        EXPECT_EQ(why.has_value(), !c.dealable) << text;
        if (why) {
            EXPECT_EQ(*why, "level 5 cannot be dealt");
        }
    }
}

}  // namespace
