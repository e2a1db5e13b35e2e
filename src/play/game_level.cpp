#include "play/game_level.h"

#include "storage/json_record_mapping.h"

namespace board {
ZUNDER_JSON_RECORD_DEFINE(Vector2I, row, column)
}  // namespace board

namespace zunder {

using json_record::Json;
using json_record::Reader;

ZUNDER_JSON_RECORD_DEFINE(BoomMap, position, timeLength, timeRemain, timeSpaw, genMode)

ZUNDER_JSON_RECORD_READ(LevelReward, rewardKind, amount, limitPoint)
ZUNDER_JSON_RECORD_READ(GameLevel, number, totalRow, totalColumn, itemRepeat, scroll, boomMaps,
                        levelRewards, limitTime, timeExchange)
ZUNDER_JSON_RECORD_READ(GameLevelDataList, gameLevels)

namespace {

// Why the deal cannot lay out the level, or nothing when it can.
std::optional<std::string> CannotBeDealt(const GameLevel& level) {
    if (level.totalRow < 1 || level.totalColumn < 1 || level.Cells() % 2 != 0 ||
        level.Cells() >= 1000 || level.itemRepeat < 1)
        return "level " + std::to_string(level.number) + " cannot be dealt";
    return std::nullopt;
}

}  // namespace

int GameLevel::Kinds() const {
    if (itemRepeat < 1) return 0;
    return Cells() / itemRepeat + (Cells() % itemRepeat != 0 ? 1 : 0);
}

std::optional<GameLevelDataList> GameLevelDataList::Parse(std::string_view text,
                                                          std::string* error) {
    auto list = json_record::ReadText<GameLevelDataList>(text, json_record::Mode::Strict, error);
    if (!list) return std::nullopt;
    // A level the deal cannot lay out is refused here rather than dealt wrongly later.
    for (const GameLevel& level : list->gameLevels) {
        if (auto why = CannotBeDealt(level)) {
            if (error) *error = std::move(*why);
            return std::nullopt;
        }
    }
    return list;
}

}  // namespace zunder
