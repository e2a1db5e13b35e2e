#include "storage/background_data_list.h"

#include <algorithm>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "storage/constant.h"
#include "storage/json_record_mapping.h"
#include "storage/record_file.h"

namespace zunder {

ZUNDER_JSON_RECORD_DEFINE(BackgroundData, Id, ThumbImage, Image, Selected, Unlocked)
ZUNDER_JSON_RECORD_DEFINE(BackgroundDataList, dataList)

namespace {

// The decimal digits after "background", without leading zeros ("" for 0).
std::optional<std::string_view> IdNumber(std::string_view id) {
    constexpr std::string_view kPrefix = "background";
    if (!id.starts_with(kPrefix)) return std::nullopt;
    std::string_view digits = id.substr(kPrefix.size());
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    digits.remove_prefix(std::min(digits.find_first_not_of('0'), digits.size()));
    return digits;
}

// Compares numbers of any length as their digit strings.
bool GreaterNumber(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() > b.size() : a > b;
}

}  // namespace

BackgroundDataList BackgroundDataList::Load(std::string_view shippedText,
                                            engine::KeyValueStore& store) {
    bool migrated = store.GetInt(Constant::BACKGROUND_MIGRATE_UNLOCK_KEY, 0) == 1;

    std::string error;
    auto shipped = json_record::Parse<BackgroundDataList>(shippedText, &error);
    if (!shipped) {
        // Nothing to merge with: the player's copy stands as it is, untouched.
        engine::Log::Write("shipped background catalogue cannot be read: " + error);
        return RecordFile::Load<BackgroundDataList>(FILE_NAME).value_or(BackgroundDataList{});
    }

    bool fresh = false;
    // A damaged copy has been moved aside by now and counts as none. A copy
    // this game wrote has been migrated, whatever the key-value store says.
    bool copyMigrated = false;
    auto copy = RecordFile::Load<BackgroundDataList>(FILE_NAME, &copyMigrated);
    migrated = migrated || copyMigrated;
    if (!copy) {
        RecordFile::WriteText(FILE_NAME, shippedText);
        // A player from before the catalogue file kept the choice in the
        // key-value store: the new file is then migrated like an old copy.
        if (!store.HasKey(StoredKeys::SELECT_BACKGROUND_ID)) {
            store.SetInt(Constant::BACKGROUND_MIGRATE_UNLOCK_KEY, 1);
            migrated = true;
            fresh = true;
        }
        copy = shipped;
    }

    if (!migrated && !fresh) {
        const std::string chosen =
            store.GetString(StoredKeys::SELECT_BACKGROUND_ID, DEFAULT_BACKGROUND);
        for (auto& background : copy->dataList) {
            background.Unlocked = true;
            background.Selected = background.Id == chosen;
        }
        store.SetInt(Constant::BACKGROUND_MIGRATE_UNLOCK_KEY, 1);
    }

    if (copy->dataList.size() >= shipped->dataList.size() && migrated) return std::move(*copy);

    for (const auto& mine : copy->dataList) {
        if (BackgroundData* match = SearchBackground(shipped->dataList, mine)) {
            match->Selected = mine.Selected;
            match->Unlocked = mine.Unlocked;
        }
    }
    Save(*shipped);
    return std::move(*shipped);
}

BackgroundDataList BackgroundDataList::Load(const engine::Resources& resources,
                                            engine::KeyValueStore& store) {
    // A missing resource is logged by the loader and then reads as unreadable.
    return Load(resources.Text(FILE_NAME).value_or(""), store);
}

bool BackgroundDataList::Save(const BackgroundDataList& list) {
    return RecordFile::Save(FILE_NAME, list);
}

BackgroundData* BackgroundDataList::SearchBackground(std::vector<BackgroundData>& list,
                                                     const BackgroundData& background) {
    for (auto& candidate : list)
        if (candidate.Id == background.Id) return &candidate;
    return nullptr;
}

void BackgroundDataList::SortByIdNumber() {
    const bool allNumbered = std::all_of(dataList.begin(), dataList.end(),
                                         [](const auto& b) { return IdNumber(b.Id).has_value(); });
    if (!allNumbered) {
        engine::Log::Write("background ids without a number; keeping the stored order");
        return;
    }
    std::stable_sort(dataList.begin(), dataList.end(), [](const auto& a, const auto& b) {
        return GreaterNumber(*IdNumber(a.Id), *IdNumber(b.Id));
    });
}

}  // namespace zunder
