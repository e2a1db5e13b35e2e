#pragma once

#include <climits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "board/vector2i.h"
#include "storage/json_record.h"

namespace board {
// A cell as {"row", "column"}.
ZUNDER_JSON_RECORD_DECLARE(Vector2I)
}  // namespace board

namespace engine {
class Resources;
}

namespace zunder {

// A bomb of a level: where and when it appears and how long it counts down.
struct BoomMap {
    static constexpr int BOOM_RANDOM = 0;
    static constexpr int BOOM_IN_EDGE = 1;
    static constexpr int BOOM_FIX_POSITION = 1001;
    static constexpr int BOOM_ON_EDGE = 1002;

    board::Vector2I position;
    int timeLength = 0;
    int timeRemain = 0;
    int timeSpawn = 0;
    int genMode = 0;

    BoomMap Duplicate() const { return *this; }
};

ZUNDER_JSON_RECORD_DECLARE(BoomMap)

// A level-end reward definition; the booster kinds double as the game's booster codes.
struct LevelReward {
    int rewardKind = 0;
    int amount = 0;
    int limitPoint = 0;

    friend bool operator<(const LevelReward& a, const LevelReward& b) {
        return a.limitPoint < b.limitPoint;
    }
};

// One level of the catalogue.
struct GameLevel {
    int number = 0;  // shown to the player
    int totalRow = 0;
    int totalColumn = 0;
    int itemRepeat = 0;  // tiles that share one picture
    int scroll = 0;      // the shift rule after every match
    std::vector<BoomMap> boomMaps;
    std::vector<LevelReward> levelRewards;
    int limitTime = 0;  // seconds
    int timeExchange = 0;

    // Sizes from a file may be anything: the product is held to an int.
    int Cells() const {
        const long long cells = static_cast<long long>(totalRow) * totalColumn;
        return cells > INT_MAX ? INT_MAX : cells < INT_MIN ? INT_MIN : static_cast<int>(cells);
    }
    // Different pictures a deal of this level needs.
    int Kinds() const;
    // Why a deal cannot lay out this level, or nothing when it can.
    std::optional<std::string> CannotBeDealt() const;
};

// The level catalogue, in play order.
struct GameLevelDataList {
    std::vector<GameLevel> gameLevels;

    // The catalogue in text, or nothing when the text is not one; error then says why.
    static std::optional<GameLevelDataList> Parse(std::string_view text,
                                                  std::string* error = nullptr);
    // The catalogue shipped under that resource name; an unreadable one is logged and
    // leaves the catalogue empty.
    static GameLevelDataList Read(const engine::Resources& resources, std::string_view name);
};

}  // namespace zunder
