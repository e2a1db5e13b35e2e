// Counts read from records and the store are held to what the game can show and use, and
// gains stop there instead of wrapping.

#include <gtest/gtest.h>

#include <climits>

#include "engine/core/bounded.h"
#include "play/game_level.h"
#include "play/game_on_progress.h"
#include "play/level_end_fixture.h"
#include "storage/record_file.h"
#include "storage/stored_keys.h"

namespace {

using zunder::GameSettings;

TEST(BoundedValues, SumsSaturateInsteadOfWrapping) {
    EXPECT_EQ(engine::SaturatingAdd(INT_MAX, 6), INT_MAX);
    EXPECT_EQ(engine::SaturatingAdd(INT_MIN, -6), INT_MIN);
    EXPECT_EQ(engine::SaturatingAdd(5, LLONG_MAX, 0, 100), 100);
    std::int32_t stock = INT_MAX;  // as a hostile record may hold it
    GameSettings::AddStock(stock, 2);
    EXPECT_EQ(stock, GameSettings::MAX_STOCK);
    stock = -40;
    GameSettings::AddStock(stock, 2);
    EXPECT_EQ(stock, 2);
}

// Stocks from the file are held between none and what a badge shows.
TEST_F(LevelEndTest, StocksReadFromTheSettingsFileAreHeldToTheirRange) {
    ASSERT_TRUE(zunder::RecordFile::WriteText(
        "game_settings",
        R"({"totalHint":2147483647,"totalRandom":-5,"totalChangeTexture":7,"totalDifuse":100000})"));
    const GameSettings s = GameSettings::Load(context_.keyValueStore());
    EXPECT_EQ(s.totalHint, GameSettings::MAX_STOCK);
    EXPECT_EQ(s.totalRandom, 0);
    EXPECT_EQ(s.totalChangeTexture, 7);
    EXPECT_EQ(s.totalDefuse, GameSettings::MAX_STOCK);
}

TEST_F(LevelEndTest, StarsAtTheirLimitStayThereOnTheNextMatch) {
    DealDrawn({"AABB"});
    controller().session().starCollected = INT_MAX;
    TapCell(0, 0);
    TapCell(1, 0);
    EXPECT_EQ(StarCollected(), zunder::GameOnProgress::MAX_STARS);
}

// A saved level's stars and time within range, no more bombs than cells; a catalogue
// level likewise; sizes that would overflow their product are held.
TEST(BoundedValues, SavedAndCatalogueLevelsAreHeldToTheirBoard) {
    zunder::GameLevel level;
    level.totalRow = 4;
    level.totalColumn = 4;
    level.itemRepeat = 2;
    level.limitTime = 90;
    zunder::GameOnProgress record;
    record.totalStar = -3;
    record.timeRemain = 5000;
    record.boomMaps.resize(300000);
    record.BoundTo(level);
    EXPECT_EQ(record.totalStar, 0);
    EXPECT_EQ(record.timeRemain, 90);
    EXPECT_EQ(record.boomMaps.size(), 16u);

    std::string bombs;
    for (int i = 0; i < 40; ++i) bombs += std::string(i ? "," : "") + R"({"timeSpaw":1})";
    const auto list = zunder::GameLevelDataList::Parse(
        R"({"gameLevels":[{"totalRow":2,"totalColumn":4,"itemRepeat":2,"boomMaps":[)" + bombs +
        R"(]},{"totalRow":2147483647,"totalColumn":2147483647,"itemRepeat":2}]})");
    ASSERT_TRUE(list);
    EXPECT_EQ(list->gameLevels[0].boomMaps.size(), 8u);
    EXPECT_EQ(list->gameLevels[1].Cells(), INT_MAX);
    EXPECT_TRUE(list->gameLevels[1].CannotBeDealt());
}

}  // namespace
