#include "play/game_level.h"

#include <algorithm>
#include <string_view>

#include "engine/core/log.h"
#include "engine/resources/resources.h"
#include "storage/json_record_mapping.h"

namespace board {
ZUNDER_JSON_RECORD_DEFINE(Vector2I, row, column)
}  // namespace board

namespace zunder {

using json_record::Json;
using json_record::Reader;

// Levels and saved games spell the spawn second "timeSpaw".
const char* StoredKey(const BoomMap&, const char* field) {
    return std::string_view(field) == "timeSpawn" ? "timeSpaw" : field;
}

ZUNDER_JSON_RECORD_DEFINE(BoomMap, position, timeLength, timeRemain, timeSpawn, genMode)

ZUNDER_JSON_RECORD_READ(LevelReward, rewardKind, amount, limitPoint)
ZUNDER_JSON_RECORD_READ(GameLevel, number, totalRow, totalColumn, itemRepeat, scroll, boomMaps,
                        levelRewards, limitTime, timeExchange)
ZUNDER_JSON_RECORD_READ(GameLevelDataList, gameLevels)

std::optional<std::string> GameLevel::CannotBeDealt() const {
    if (totalRow < 1 || totalColumn < 1 || Cells() % 2 != 0 || Cells() >= 1000 || itemRepeat < 1)
        return "level " + std::to_string(number) + " cannot be dealt";
    return std::nullopt;
}

int GameLevel::Kinds() const {
    if (itemRepeat < 1) return 0;
    return Cells() / itemRepeat + (Cells() % itemRepeat != 0 ? 1 : 0);
}

std::optional<GameLevelDataList> GameLevelDataList::Parse(std::string_view text,
                                                          std::string* error) {
    // A level the deal cannot lay out stays in the list, so that the others keep
    // their places; it is refused when it is dealt.
    auto list = json_record::ReadText<GameLevelDataList>(text, json_record::Mode::Strict, error);
    // A level has no more bombs than cells to carry them.
    if (list)
        for (GameLevel& level : list->gameLevels)
            if (level.boomMaps.size() > static_cast<size_t>(std::max(level.Cells(), 0)))
                level.boomMaps.resize(static_cast<size_t>(std::max(level.Cells(), 0)));
    return list;
}

GameLevelDataList GameLevelDataList::Read(const engine::Resources& resources,
                                          std::string_view name) {
    std::string error;
    if (auto levels = Parse(resources.Text(name).value_or(""), &error)) return std::move(*levels);
    engine::Log::Write(std::string(name) + ": " + error);
    return {};
}

}  // namespace zunder
