#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "storage/booster_kind.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"

namespace zunder {

// Everything the game maps from a booster's kind. A new booster is one row of kBoosters
// plus its action on the booster bar.
struct Booster {
    int kind = 0;
    // Its stock in the settings record.
    std::int32_t GameSettings::*stock = nullptr;
    std::string_view icon;
    // The star chest's label under its token.
    std::string_view caption;
    // What it does, on its refill dialog.
    std::string_view helpText;
    // The card of its lesson, and the level (0 to 3) and stored key of that lesson.
    std::string_view lessonText;
    int lessonLevel = 0;
    std::string_view lessonKey;
    // A watched video's refill, and the toast that tells it.
    int refill = 0;
    std::string_view refillToast;
    // What the star chest gives of it, before the chest's rate.
    int chestBonus = 0;
};

inline constexpr std::array<Booster, 4> kBoosters{{
    {BoosterKind::HINT, &GameSettings::totalHint, "UI/ic_hint", "HINT", "Reveal a connectable pair",
     "Tap to reveal a connectable pair.", 0, StoredKeys::TUT_HINT_KEY, 2, "YOU GOT 2 NEW HINT!!!",
     2},
    {BoosterKind::SHUFFLE, &GameSettings::totalRandom, "UI/ic_shuffle", "SHUFFLE",
     "Rearrange the tiles", "Tap to rearrange the tiles.", 1, StoredKeys::TUT_RANDOM_KEY, 2,
     "YOU GOT 2 NEW SHUFFLE!!!", 1},
    {BoosterKind::DEFUSE, &GameSettings::totalDefuse, "UI/ic_defuse", "DEFUSE",
     "Remove the active bomb", "Tap to remove the active bomb.", 3, StoredKeys::TUT_REMOVE_BOMB_KEY,
     2, "YOU GOT 2 NEW DIFUSE!!!", 1},
    {BoosterKind::CHANGE_TEXTURE, &GameSettings::totalChangeTexture, "UI/ic_change_image", "IMAGE",
     "Change the image set", "Tap to change the image set.", 2, StoredKeys::TUT_CHANGE_IMAGE_KEY, 2,
     "YOU GOT 2 NEW CHANGE IMAGE!!!", 1},
}};

// The row of a booster kind, or null for a kind that is no booster.
constexpr const Booster* FindBooster(int kind) {
    for (const Booster& booster : kBoosters)
        if (booster.kind == kind) return &booster;
    return nullptr;
}

// The row of a lesson's level (0 to 3), or null.
constexpr const Booster* BoosterOfLesson(int lessonLevel) {
    for (const Booster& booster : kBoosters)
        if (booster.lessonLevel == lessonLevel) return &booster;
    return nullptr;
}

}  // namespace zunder
