#pragma once

#include <string_view>
#include <vector>

#include "engine/resources/resources.h"
#include "storage/json_record.h"

namespace engine {
class KeyValueStore;
}
#include "storage/texture_pack.h"

namespace zunder {

// The picture-set catalogue: the shipped list merged with the player's flags.
struct TexturePackDataList {
    std::vector<TexturePack> packs;

    // Both the stored file's and the shipped resource's name.
    static constexpr std::string_view FILE_NAME = "texture_packs";

    // The catalogue for this run from the shipped resource's text and the
    // player's stored copy; the stored copy is left up to date.
    static TexturePackDataList Load(std::string_view shippedText, engine::KeyValueStore& store);
    // The same, with the catalogue the game ships among its resources.
    static TexturePackDataList Load(const engine::Resources& resources,
                                    engine::KeyValueStore& store);
    static bool Save(const TexturePackDataList& list);
    // The first entry of packs with the same Textures as pack, or nullptr.
    static TexturePack* SearchPack(std::vector<TexturePack>& packs, const TexturePack& pack);
};

ZUNDER_JSON_RECORD_DECLARE(TexturePackDataList)

}  // namespace zunder
