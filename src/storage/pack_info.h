#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/resources/resources.h"
#include "storage/json_record.h"

namespace zunder {

// The pictures of one set: resource names in the order a deal takes them
// (a level with N kinds uses the first N).
struct PackInfo {
    std::vector<std::string> paths;

    // The shipped resource's text as a PackInfo; nothing (and a log line) when
    // the resource is not one.
    static std::optional<PackInfo> Parse(std::string_view text, std::string_view resourceName);
    // The picture list named by a set's Textures, from the shipped resources.
    static std::optional<PackInfo> Load(const engine::Resources& resources,
                                        std::string_view resourceName);
};

ZUNDER_JSON_RECORD_DECLARE(PackInfo)

}  // namespace zunder
