#include "storage/texture_pack_data_list.h"

#include "engine/core/log.h"
#include "engine/storage/key_value_store.h"
#include "storage/constant.h"
#include "storage/json_record_mapping.h"
#include "storage/record_file.h"

namespace zunder {

ZUNDER_JSON_RECORD_DEFINE(TexturePack, Title, Count, Thumb1, Thumb2, Thumb3, Thumb4, Thumb5,
                          Textures, Enable, Editable, Unlocked)
ZUNDER_JSON_RECORD_DEFINE(TexturePackDataList, packs)

TexturePackDataList TexturePackDataList::Load(std::string_view shippedText,
                                              engine::KeyValueStore& store) {
    bool migrated = store.GetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 0) == 1;

    std::string error;
    auto shipped = json_record::Parse<TexturePackDataList>(shippedText, &error);
    if (!shipped) {
        // Nothing to merge with: the player's copy stands as it is, untouched.
        engine::Log::Write("shipped picture-set catalogue cannot be read: " + error);
        return RecordFile::Load<TexturePackDataList>(FILE_NAME).value_or(TexturePackDataList{});
    }

    bool fresh = false;
    // A damaged copy has been moved aside by now and counts as none. A copy
    // this game wrote has been migrated, whatever the key-value store says.
    bool copyMigrated = false;
    auto copy = RecordFile::Load<TexturePackDataList>(FILE_NAME, &copyMigrated);
    migrated = migrated || copyMigrated;
    if (!copy) {
        RecordFile::WriteText(FILE_NAME, shippedText);
        store.SetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 1);
        migrated = true;
        fresh = true;
        copy = shipped;
    }

    // Copies written before sets could be locked get every set unlocked, once.
    if (!migrated && !fresh) {
        for (auto& pack : copy->packs) pack.Unlocked = true;
        store.SetInt(Constant::TILESET_MIGRATE_UNLOCK_KEY, 1);
    }

    if (copy->packs.size() >= shipped->packs.size() && migrated) return std::move(*copy);

    // The shipped list decides the sets and their order; the player's copy
    // brings its switches and unlocks.
    for (const auto& mine : copy->packs) {
        if (TexturePack* match = SearchPack(shipped->packs, mine)) {
            match->Enable = mine.Enable;
            match->Unlocked = mine.Unlocked;
        }
    }
    Save(*shipped);
    return std::move(*shipped);
}

TexturePackDataList TexturePackDataList::Load(const engine::Resources& resources,
                                              engine::KeyValueStore& store) {
    // A missing resource is logged by the loader and then reads as unreadable.
    return Load(resources.Text(FILE_NAME).value_or(""), store);
}

bool TexturePackDataList::Save(const TexturePackDataList& list) {
    return RecordFile::Save(FILE_NAME, list);
}

TexturePack* TexturePackDataList::SearchPack(std::vector<TexturePack>& packs,
                                             const TexturePack& pack) {
    for (auto& candidate : packs)
        if (candidate.Textures == pack.Textures) return &candidate;
    return nullptr;
}

}  // namespace zunder
