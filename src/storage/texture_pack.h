#pragma once

#include <cstdint>
#include <string>

#include "storage/json_record.h"

namespace zunder {

// One picture set of the catalogue.
struct TexturePack {
    std::string Title;       // carried through, not shown
    std::int32_t Count = 0;  // carried through, not read
    std::string Thumb1;      // sample pictures shown in the chooser
    std::string Thumb2;
    std::string Thumb3;
    std::string Thumb4;
    std::string Thumb5;
    // Text resource with the set's PackInfo; also the set's identity.
    std::string Textures;
    bool Enable = false;    // takes part in the random choice for a new game
    bool Editable = false;  // its chooser item reacts to the player
    bool Unlocked = false;  // locked sets show a lock and stay out of new games
};

ZUNDER_JSON_RECORD_DECLARE(TexturePack)

}  // namespace zunder
