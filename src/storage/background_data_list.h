#pragma once

#include <string_view>
#include <vector>

#include "engine/resources/resources.h"
#include "storage/background_data.h"
#include "storage/json_record.h"

namespace engine {
class KeyValueStore;
}

namespace zunder {

// The background catalogue: the shipped list merged with the player's flags.
struct BackgroundDataList {
    std::vector<BackgroundData> dataList;

    // Both the stored file's and the shipped resource's name.
    static constexpr std::string_view FILE_NAME = "backgrounds";
    static constexpr std::string_view DEFAULT_BACKGROUND = "background01";

    // The catalogue for this run from the shipped resource's text and the
    // player's stored copy; the stored copy is left up to date.
    static BackgroundDataList Load(std::string_view shippedText, engine::KeyValueStore& store);
    // The same, with the catalogue the game ships among its resources.
    static BackgroundDataList Load(const engine::Resources& resources,
                                   engine::KeyValueStore& store);
    static bool Save(const BackgroundDataList& list);
    // The first entry of list with the same Id as background, or nullptr.
    static BackgroundData* SearchBackground(std::vector<BackgroundData>& list,
                                            const BackgroundData& background);

    // Orders the list by the number in each Id, highest first, as the chooser
    // shows it. If any Id is not "background" and a number, the list keeps
    // its stored order.
    void SortByIdNumber();
};

ZUNDER_JSON_RECORD_DECLARE(BackgroundDataList)

}  // namespace zunder
