#include "play/game_level.h"

#include <nlohmann/json.hpp>

namespace zunder {

namespace {

using Json = nlohmann::ordered_json;

// A key that is missing keeps the field's default; a value of the wrong type throws.
template <typename T>
void Field(const Json& j, const char* key, T& out) {
    if (!j.is_object()) throw Json::type_error::create(302, "expected an object", &j);
    if (const auto it = j.find(key); it != j.end()) it->get_to(out);
}

}  // namespace

void from_json(const Json& j, BoomMap& b) {
    Json position = Json::object();
    Field(j, "position", position);
    Field(position, "row", b.position.row);
    Field(position, "column", b.position.column);
    Field(j, "timeLength", b.timeLength);
    Field(j, "timeRemain", b.timeRemain);
    Field(j, "timeSpaw", b.timeSpaw);
    Field(j, "genMode", b.genMode);
}

void from_json(const Json& j, LevelReward& r) {
    Field(j, "rewardKind", r.rewardKind);
    Field(j, "amount", r.amount);
    Field(j, "limitPoint", r.limitPoint);
}

void from_json(const Json& j, GameLevel& l) {
    Field(j, "number", l.number);
    Field(j, "totalRow", l.totalRow);
    Field(j, "totalColumn", l.totalColumn);
    Field(j, "itemRepeat", l.itemRepeat);
    Field(j, "scroll", l.scroll);
    Field(j, "boomMaps", l.boomMaps);
    Field(j, "levelRewards", l.levelRewards);
    Field(j, "limitTime", l.limitTime);
    Field(j, "timeExchange", l.timeExchange);
}

int GameLevel::Kinds() const {
    if (itemRepeat < 1) return 0;
    return Cells() / itemRepeat + (Cells() % itemRepeat != 0 ? 1 : 0);
}

std::optional<GameLevelDataList> GameLevelDataList::Parse(std::string_view text,
                                                          std::string* error) {
    const Json root = Json::parse(text, nullptr, false);
    GameLevelDataList list;
    try {
        if (root.is_discarded()) throw Json::other_error::create(501, "not valid JSON", &root);
        Field(root, "gameLevels", list.gameLevels);
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    // A level the deal cannot lay out is refused here rather than dealt wrongly later.
    for (const GameLevel& level : list.gameLevels) {
        if (level.totalRow < 1 || level.totalColumn < 1 || level.Cells() % 2 != 0 ||
            level.Cells() >= 1000 || level.itemRepeat < 1) {
            if (error) *error = "level " + std::to_string(level.number) + " cannot be dealt";
            return std::nullopt;
        }
    }
    return list;
}

}  // namespace zunder
