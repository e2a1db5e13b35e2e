// The shipped level catalogue and tutorial level: every level must deal,
// and the curve must keep the promises the game's lessons rely on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "content/asset_files.h"

namespace content_test {
namespace {

using nlohmann::json;

constexpr int kBoomRandom = 0;
constexpr int kBoomInEdge = 1;
constexpr int kBoomFixPosition = 1001;
constexpr int kBoomOnEdge = 1002;

int Kinds(const json& level) {
    const int cells = level["totalRow"].get<int>() * level["totalColumn"].get<int>();
    const int repeat = level["itemRepeat"].get<int>();
    return cells / repeat + (cells % repeat != 0 ? 1 : 0);
}

// The fewest pictures any picture set holds: every level must deal from
// every set.
std::size_t SmallestPictureSet() {
    std::size_t smallest = SIZE_MAX;
    const json packs = ReadText("texture_packs")["packs"];
    for (const auto& pack : packs) {
        smallest =
            std::min(smallest, ReadText(pack["Textures"].get<std::string>())["paths"].size());
    }
    return smallest;
}

// Rules every level of both catalogues must follow for the deal, the shift
// rules and the bombs to work.
void ExpectDealable(const json& level, std::size_t pictures) {
    const std::string where = "level " + level.value("number", json()).dump();
    SCOPED_TRACE(where);
    for (const char* key :
         {"number", "totalRow", "totalColumn", "itemRepeat", "scroll", "limitTime"}) {
        ASSERT_TRUE(level.contains(key) && level[key].is_number_integer()) << key;
    }
    ASSERT_TRUE(level["boomMaps"].is_array());
    const int rows = level["totalRow"];
    const int columns = level["totalColumn"];
    const int limit = level["limitTime"];
    EXPECT_GE(rows, 2);
    EXPECT_GE(columns, 2);
    EXPECT_EQ(rows * columns % 2, 0) << "every picture needs a partner";
    EXPECT_LT(rows * columns, 1000) << "pair keys pack two cell indexes below 1000";
    EXPECT_GE(level["itemRepeat"].get<int>(), 1);
    EXPECT_LE(static_cast<std::size_t>(Kinds(level)), pictures);
    EXPECT_GE(level["scroll"].get<int>(), 0);
    EXPECT_LE(level["scroll"].get<int>(), 8);
    EXPECT_GT(limit, 0);

    for (const auto& bomb : level["boomMaps"]) {
        const int mode = bomb["genMode"];
        const int length = bomb["timeLength"];
        EXPECT_GT(length, 0);
        EXPECT_EQ(bomb["timeRemain"].get<int>(), length) << "a bomb starts with a full fuse";
        EXPECT_GE(bomb["timeSpaw"].get<int>(), 0);
        EXPECT_LT(bomb["timeSpaw"].get<int>(), limit) << "a bomb must appear before time is up";
        EXPECT_LT(bomb["timeSpaw"].get<int>() + length, limit)
            << "a bomb left alone must go off before time is up";
        if (mode == kBoomFixPosition) {
            const int row = bomb["position"]["row"];
            const int column = bomb["position"]["column"];
            EXPECT_TRUE(row >= 0 && row < rows && column >= 0 && column < columns)
                << "fixed bomb at " << row << "," << column << " is off the board";
        } else if (mode != kBoomRandom) {
            // Every other mode is an edge ring; a ring the board does not have
            // drops the bomb.
            const int ring = mode == kBoomOnEdge ? 0 : mode;
            EXPECT_TRUE(ring >= 0 && ring < columns / 2 && ring < rows / 2) << "ring " << ring;
        }
    }
}

TEST(LevelCatalogue, EveryLevelDealsFromEverySet) {
    const json catalogue = ReadText("game_levels");
    ASSERT_TRUE(catalogue.is_object()) << "game_levels is missing or not JSON";
    const auto pictures = SmallestPictureSet();
    const json& levels = catalogue["gameLevels"];
    ASSERT_GE(levels.size(), 60u);
    for (std::size_t i = 0; i < levels.size(); ++i) {
        ExpectDealable(levels[i], pictures);
        EXPECT_EQ(levels[i]["number"].get<int>(), static_cast<int>(i) + 1)
            << "numbers count from 1";
    }
}

TEST(LevelCatalogue, CurveFitsAPhoneAndUsesEveryRuleAndBomb) {
    const json levels = ReadText("game_levels")["gameLevels"];
    ASSERT_GE(levels.size(), 60u);
    std::set<int> earlyRules;
    std::set<int> modes;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto& level = levels[i];
        SCOPED_TRACE("level " + std::to_string(i + 1));
        // Portrait phone: at most 9 columns and 16 rows keep tiles near 7 mm.
        EXPECT_LE(level["totalColumn"].get<int>(), 9);
        EXPECT_LE(level["totalRow"].get<int>(), 16);
        EXPECT_GE(level["itemRepeat"].get<int>(), 2);
        EXPECT_LE(level["itemRepeat"].get<int>(), 6);
        // The four lessons are followed by nine levels that show every rule.
        if (i >= 4 && i < 13) earlyRules.insert(level["scroll"].get<int>());
        for (const auto& bomb : level["boomMaps"]) modes.insert(bomb["genMode"].get<int>());
    }
    EXPECT_EQ(earlyRules.size(), 9u) << "all nine shift rules right after the lessons";
    for (int mode : {kBoomRandom, kBoomInEdge, kBoomFixPosition, kBoomOnEdge, 2}) {
        EXPECT_TRUE(modes.count(mode)) << "no level places bombs with mode " << mode;
    }
}

TEST(LevelCatalogue, LessonLevelsMatchTheBoosterLessons) {
    const json levels = ReadText("game_levels")["gameLevels"];
    ASSERT_GE(levels.size(), 4u);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(levels[i]["boomMaps"].empty()) << "level " << i + 1;
    // The bomb lesson lets a bomb tick under its card two seconds after the
    // deal, then halts for the defuse lesson on a bomb on the board: one must
    // be placed at the first second, and a second one follows.
    const json& defuse = levels[3]["boomMaps"];
    ASSERT_GE(defuse.size(), 2u) << "one to tick and be matched, one to defuse";
    EXPECT_LE(defuse[0]["timeSpaw"].get<int>(), 1);
    EXPECT_GE(defuse[0]["timeLength"].get<int>(), 20) << "time to read the lesson";
}

TEST(LevelCatalogue, TimeTightensOverTheCurve) {
    const json levels = ReadText("game_levels")["gameLevels"];
    ASSERT_GE(levels.size(), 24u);
    auto secondsPerPair = [&](std::size_t from, std::size_t to) {
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) {
            const int cells =
                levels[i]["totalRow"].get<int>() * levels[i]["totalColumn"].get<int>();
            sum += levels[i]["limitTime"].get<double>() / (cells / 2);
        }
        return sum / static_cast<double>(to - from);
    };
    const std::size_t n = levels.size();
    EXPECT_GT(secondsPerPair(4, 14), secondsPerPair(n / 2 - 5, n / 2 + 5));
    EXPECT_GT(secondsPerPair(n / 2 - 5, n / 2 + 5), secondsPerPair(n - 10, n));
}

TEST(TutorialLevel, FitsTheScriptedBoard) {
    const json catalogue = ReadText("tutorial_levels");
    ASSERT_TRUE(catalogue.is_object()) << "tutorial_levels is missing or not JSON";
    const json& levels = catalogue["gameLevels"];
    ASSERT_EQ(levels.size(), 1u);
    const json& level = levels[0];
    ExpectDealable(level, SmallestPictureSet());
    // The script's fixed layout is 4 x 5 with ten pictures and no shift.
    EXPECT_EQ(level["totalColumn"].get<int>(), 4);
    EXPECT_EQ(level["totalRow"].get<int>(), 5);
    EXPECT_EQ(level["scroll"].get<int>(), 0);
    EXPECT_GE(Kinds(level), 10);
    EXPECT_TRUE(level["boomMaps"].empty());
}

}  // namespace
}  // namespace content_test
