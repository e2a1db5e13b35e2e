#include "customise/music_item.h"

#include <nlohmann/json.hpp>

namespace zunder {

namespace {

using Json = nlohmann::ordered_json;

// A missing key keeps its empty default; a key of the wrong type spoils the list.
bool ReadString(const Json& object, const char* key, std::string& out) {
    const auto it = object.find(key);
    if (it == object.end()) return true;
    if (!it->is_string()) return false;
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<MusicItemDataList> MusicItemDataList::Parse(std::string_view text) {
    const Json root = Json::parse(text, nullptr, false);
    if (root.is_discarded() || !root.is_object()) return std::nullopt;
    MusicItemDataList list;
    const auto items = root.find("dataList");
    if (items == root.end()) return list;
    if (!items->is_array()) return std::nullopt;
    for (const Json& entry : *items) {
        if (!entry.is_object()) return std::nullopt;
        MusicItem& item = list.dataList.emplace_back();
        if (!ReadString(entry, "id", item.id) || !ReadString(entry, "title", item.title) ||
            !ReadString(entry, "subTitle", item.subTitle) || !ReadString(entry, "url", item.url))
            return std::nullopt;
    }
    return list;
}

}  // namespace zunder
