#include "play/game_scene_data.h"

#include <nlohmann/json.hpp>

namespace zunder {

namespace {

using Json = nlohmann::ordered_json;

template <typename T>
void Field(const Json& j, const char* key, T& out) {
    if (const auto it = j.find(key); it != j.end()) it->get_to(out);
}

void ColorField(const Json& j, const char* key, engine::Color& out) {
    const auto it = j.find(key);
    if (it == j.end()) return;
    const auto c = it->get<std::vector<float>>();
    if (c.size() != 4) throw Json::other_error::create(501, std::string(key) + ": not RGBA", &j);
    out = {c[0], c[1], c[2], c[3]};
}

}  // namespace

std::optional<GameSceneData> GameSceneData::Parse(std::string_view text, std::string* error) {
    const Json root = Json::parse(text, nullptr, false);
    GameSceneData data;
    try {
        if (!root.is_object()) throw Json::other_error::create(501, "not a JSON object", &root);
        Field(root, "tileSize", data.layout.tileSize);
        Field(root, "spacing", data.layout.spacing);
        Field(root, "horizontalPadding", data.layout.horizontalPadding);
        Field(root, "defaultMaxColumn", data.layout.defaultMaxColumn);
        Field(root, "MusicListUrl", data.MusicListUrl);
        Field(root, "TestLevel", data.TestLevel);
        Field(root, "CompleteLevelAtPause", data.CompleteLevelAtPause);
        if (const auto line = root.find("line"); line != root.end()) {
            Field(*line, "initWidth", data.line.initWidth);
            Field(*line, "targetWidth", data.line.targetWidth);
            Field(*line, "animateDuration", data.line.animateDuration);
            Field(*line, "visibleDuration", data.line.visibleDuration);
            ColorField(*line, "startColor", data.line.startColor);
            ColorField(*line, "endColor", data.line.endColor);
        }
        if (const auto s = root.find("sounds"); s != root.end()) {
            SoundClips& c = data.sounds;
            Field(*s, "buttonClicked", c.buttonClicked);
            Field(*s, "soundWin", c.soundWin);
            Field(*s, "pairMatch", c.pairMatch);
            Field(*s, "pairFailed", c.pairFailed);
            Field(*s, "tileSelected", c.tileSelected);
            Field(*s, "bombFire", c.bombFire);
            Field(*s, "rewardShown", c.rewardShown);
            Field(*s, "noReward", c.noReward);
            Field(*s, "bubblePopping", c.bubblePopping);
            Field(*s, "defaultBgMusic", c.defaultBgMusic);
        }
    } catch (const Json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
    if (data.layout.tileSize < 1 || data.layout.spacing < 0 || data.layout.defaultMaxColumn < 1) {
        if (error) *error = "the board measures are out of range";
        return std::nullopt;
    }
    return data;
}

}  // namespace zunder
