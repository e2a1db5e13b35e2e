#include "services/ads/ad_config.h"

#include <string>
#include <utility>

#include "engine/core/log.h"
#include "services/ads/json_fields.h"

namespace services {

AdConfigs AdConfigs::Parse(std::string_view text) {
    AdConfigs configs;
    const auto json = ParseJsonObject(text, "ad_configs is not a JSON object; no ads configured");
    if (!json) return configs;
    try {
        if (auto list = json->find("listAdConfig"); list != json->end()) {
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
