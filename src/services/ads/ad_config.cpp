#include "services/ads/ad_config.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace services {

namespace {

// A missing key keeps its default; a key of the wrong type throws.
template <typename T>
void ReadField(const nlohmann::ordered_json& object, const char* key, T& field) {
    if (auto it = object.find(key); it != object.end()) it->get_to(field);
}

}  // namespace

AdConfigs AdConfigs::Parse(std::string_view text) {
    auto json = nlohmann::ordered_json::parse(text, nullptr, false);
    AdConfigs configs;
    if (json.is_discarded() || !json.is_object()) {
        engine::Log::Write("ad_configs is not a JSON object; no ads configured");
        return configs;
    }
    try {
        if (auto list = json.find("listAdConfig"); list != json.end()) {
            for (const auto& item : list->get_ref<const nlohmann::ordered_json::array_t&>()) {
                if (!item.is_object()) {
                    engine::Log::Write(
                        "ad_configs has an entry that is not an object; no ads configured");
                    return AdConfigs{};
                }
                AdConfig entry;
                ReadField(item, "adProvider", entry.adProvider);
                ReadField(item, "adKind", entry.adKind);
                ReadField(item, "adID", entry.adID);
                ReadField(item, "extraTag", entry.extraTag);
                configs.listAdConfig.push_back(std::move(entry));
            }
        }
    } catch (const nlohmann::json::exception& error) {
        engine::Log::Write(std::string("ad_configs has an unreadable entry; no ads configured: ") +
                           error.what());
        return AdConfigs{};
    }
    return configs;
}

}  // namespace services
