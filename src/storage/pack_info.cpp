/*
 * Reads a picture list from a shipped resource's text, giving nothing when the resource is absent
 * or the text does not parse.
 */
#include "storage/pack_info.h"

#include "engine/core/log.h"
#include "storage/json_record_mapping.h"

namespace zunder {

ZUNDER_JSON_RECORD_DEFINE(PackInfo, paths)

std::optional<PackInfo> PackInfo::Parse(std::string_view text, std::string_view resourceName) {
    std::string error;
    // Text without a paths key still parses, so callers can get an empty list.
    auto info = json_record::Parse<PackInfo>(text, &error);
    if (!info) engine::Log::Write("picture list " + std::string(resourceName) + ": " + error);
    return info;
}

std::optional<PackInfo> PackInfo::Load(const engine::Resources& resources,
                                       std::string_view resourceName) {
    const auto text = resources.Text(resourceName);
    if (!text) return std::nullopt;
    return Parse(*text, resourceName);
}

}  // namespace zunder
