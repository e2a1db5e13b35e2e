/*
 * Parses JSON text and passes on only an object, keeping its keys in their written order.
 */
#include "services/ads/json_fields.h"

#include <string>

#include "engine/core/log.h"

namespace services {

std::optional<nlohmann::ordered_json> ParseJsonObject(std::string_view text,
                                                      std::string_view failureLine) {
    // With exceptions off, malformed text comes back as a discarded value; valid text such as [1]
    // fails the object test instead.
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Write(std::string(failureLine));
        return std::nullopt;
    }
    return json;
}

}  // namespace services
