#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string_view>

namespace services {

// The JSON object in `text`, or none (and `failureLine` in the log) when the
// text is not JSON or holds something other than an object.
std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view text,
                                                      std::string_view failureLine);

// A missing key keeps its default; a key of the wrong type throws.
template <typename T>
void ReadField(const nlohmann::ordered_json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end()) it->get_to(field);
}

}  // namespace services
