#include "ui/shell_scene_data.h"

#include <filesystem>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/resources.h"

namespace ui {

namespace {

using nlohmann::json;

template <typename T>
void Read(const json& object, const char* key, T& into) {
    if (!object.is_object()) return;
    const auto it = object.find(key);
    if (it == object.end()) return;
    try {
        into = it->get<T>();
    } catch (const json::exception&) {
        engine::Log::Write(std::string("shell scene value ignored: ") + key);
    }
}

void ReadColor(const json& object, const char* key, engine::Color& into) {
    if (!object.is_object()) return;
    const auto it = object.find(key);
    if (it == object.end() || !it->is_array() || it->size() != 4) return;
    for (const auto& c : *it)
        if (!c.is_number()) return;
    into = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
            (*it)[3].get<float>()};
}

}  // namespace

ShellSceneData ShellSceneData::Parse(std::string_view text) {
    ShellSceneData data;
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) {
        engine::Log::Write("shell scene data unreadable; defaults used");
        return data;
    }
    Read(root, "AndroidLinkToGame", data.AndroidLinkToGame);
    Read(root, "AmazonLinkToGame", data.AmazonLinkToGame);
    Read(root, "supportAddress", data.supportAddress);
    const json none;
    const json& help = root.contains("help") ? root["help"] : none;
    Read(help, "displayDuration", data.helpDisplayDuration);
    const json& rating = root.contains("rating") ? root["rating"] : none;
    Read(rating, "ShowingInterval", data.ratingShowingInterval);
    Read(rating, "growSeconds", data.ratingGrowSeconds);
    const json& toast = root.contains("toast") ? root["toast"] : none;
    Read(toast, "opacity", data.toastOpacity);
    Read(toast, "fontSize", data.toastFontSize);
    Read(toast, "height", data.toastHeight);
    Read(toast, "padding", data.toastPadding);
    Read(toast, "y", data.toastY);
    const json& colors = root.contains("colors") ? root["colors"] : none;
    ReadColor(colors, "dim", data.dim);
    ReadColor(colors, "title", data.title);
    ReadColor(colors, "text", data.text);
    ReadColor(colors, "caption", data.caption);
    ReadColor(colors, "homeTitle", data.homeTitle);
    return data;
}

ShellSceneData ShellSceneData::Load() {
    const engine::Resources scene(std::filesystem::path(ZUNDER_ASSET_DIR) / "scene");
    const auto text = scene.Text("shell");
    return text ? Parse(*text) : ShellSceneData{};
}

}  // namespace ui
