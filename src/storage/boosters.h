#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/text/translation.h"
#include "storage/booster_kind.h"
#include "storage/game_settings.h"
#include "storage/stored_keys.h"

namespace zunder {

// Everything the game maps from a booster's kind. A new booster is one row of kBoosters,
// its stock in the settings record, its button on the bar's layout and its token on the
// chest's, plus its action on the booster bar.
struct Booster {
    int kind = 0;
    // Its stock in the settings record.
    std::int32_t GameSettings::*stock = nullptr;
    // Its stock on a first start.
    std::int32_t firstStock = 4;
    std::string_view icon;
    // The names of its button on the booster bar (its slot is the name plus "Slot") and of
    // its token on the star chest.
    std::string_view barButton;
    std::string_view chestToken;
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
    // Its stock's key under the state dump's "boosters".
    std::string_view stateKey;
};

inline constexpr auto kBoosters = std::to_array<Booster>({
    {.kind = BoosterKind::HINT,
     .stock = &GameSettings::totalHint,
     .icon = "UI/ic_hint",
     .barButton = "btnHint",
     .chestToken = "btnHintReward",
     .caption = engine::TextId("HINT"),
     .helpText = engine::TextId("Reveal a connectable pair"),
     .lessonText = engine::TextId("Tap to reveal a connectable pair."),
     .lessonLevel = 0,
     .lessonKey = StoredKeys::TUT_HINT_KEY,
     .refill = 2,
     .refillToast = engine::TextId("YOU GOT 2 NEW HINT!!!"),
     .chestBonus = 2,
     .stateKey = "hint"},
    {.kind = BoosterKind::SHUFFLE,
     .stock = &GameSettings::totalRandom,
     .icon = "UI/ic_shuffle",
     .barButton = "btnRandom",
     .chestToken = "btnShuffleReward",
     .caption = engine::TextId("SHUFFLE"),
     .helpText = engine::TextId("Rearrange the tiles"),
     .lessonText = engine::TextId("Tap to rearrange the tiles."),
     .lessonLevel = 1,
     .lessonKey = StoredKeys::TUT_RANDOM_KEY,
     .refill = 2,
     .refillToast = engine::TextId("YOU GOT 2 NEW SHUFFLE!!!"),
     .chestBonus = 1,
     .stateKey = "shuffle"},
    {.kind = BoosterKind::DEFUSE,
     .stock = &GameSettings::totalDefuse,
     .icon = "UI/ic_defuse",
     .barButton = "btnDefuse",
     .chestToken = "btnDefuseReward",
     .caption = engine::TextId("DEFUSE"),
     .helpText = engine::TextId("Remove the active bomb"),
     .lessonText = engine::TextId("Tap to remove the active bomb."),
     .lessonLevel = 3,
     .lessonKey = StoredKeys::TUT_REMOVE_BOMB_KEY,
     .refill = 2,
     .refillToast = engine::TextId("YOU GOT 2 NEW DIFUSE!!!"),
     .chestBonus = 1,
     .stateKey = "defuse"},
    {.kind = BoosterKind::CHANGE_TEXTURE,
     .stock = &GameSettings::totalChangeTexture,
     .icon = "UI/ic_change_image",
     .barButton = "btnChangeImage",
     .chestToken = "btnChangeImageReward",
     .caption = engine::TextId("IMAGE"),
     .helpText = engine::TextId("Change the image set"),
     .lessonText = engine::TextId("Tap to change the image set."),
     .lessonLevel = 2,
     .lessonKey = StoredKeys::TUT_CHANGE_IMAGE_KEY,
     .refill = 2,
     .refillToast = engine::TextId("YOU GOT 2 NEW CHANGE IMAGE!!!"),
     .chestBonus = 1,
     .stateKey = "changeImage"},
});

// The row of a booster kind, or null for a kind that is no booster.
constexpr const Booster* FindBooster(int kind) {
    for (const Booster& booster : kBoosters)
        if (booster.kind == kind) return &booster;
    return nullptr;
}

// The place of a booster kind's row in kBoosters, or kBoosters.size() for a kind that is
// no booster.
constexpr std::size_t BoosterIndex(int kind) {
    std::size_t index = 0;
    while (index < kBoosters.size() && kBoosters[index].kind != kind) ++index;
    return index;
}

// The row of a lesson's level (0 to 3), or null.
constexpr const Booster* BoosterOfLesson(int lessonLevel) {
    for (const Booster& booster : kBoosters)
        if (booster.lessonLevel == lessonLevel) return &booster;
    return nullptr;
}

}  // namespace zunder
