#include "storage/game_settings.h"

#include <string_view>

#include "engine/core/bounded.h"
#include "engine/storage/key_value_store.h"
#include "storage/boosters.h"
#include "storage/constant.h"
#include "storage/json_record_mapping.h"
#include "storage/record_file.h"

namespace zunder {

// The settings file spells the defuse stock "totalDifuse".
const char* StoredKey(const GameSettings&, const char* field) {
    return std::string_view(field) == "totalDefuse" ? "totalDifuse" : field;
}

ZUNDER_JSON_RECORD_DEFINE(GameSettings, musicEnable, soundEnable, timeMode, vibraEnable, totalHint,
                          totalRandom, totalChangeTexture, totalDefuse)

GameSettings GameSettings::Load(engine::KeyValueStore& store) {
    GameSettings settings;
    // A damaged file has been moved aside by now and counts as no file.
    bool migrated = false;
    if (auto stored = RecordFile::Load<GameSettings>(Constant::SETTINGS_FILE, &migrated)) {
        settings = *stored;
        for (const Booster& booster : kBoosters)
            settings.*booster.stock = engine::ClampCount(settings.*booster.stock, 0, MAX_STOCK);
        // Players whose settings predate timed levels get time mode once;
        // it reaches the file with the next save. A file this game wrote
        // has had it, even when the key-value store was lost since.
        if (!migrated && !store.HasKey(Constant::TIME_MODE_MIGRATE)) settings.timeMode = true;
    } else {
        settings = CreateOnNotExist();
        settings.SaveGameSettings();
    }
    store.SetInt(Constant::TIME_MODE_MIGRATE, 1);
    return settings;
}

GameSettings GameSettings::CreateOnNotExist() {
    GameSettings settings;
    settings.musicEnable = true;
    settings.soundEnable = true;
    settings.timeMode = true;
    settings.vibraEnable = true;
    for (const Booster& booster : kBoosters) settings.*booster.stock = booster.firstStock;
    return settings;
}

bool GameSettings::SaveGameSettings() const {
    return RecordFile::Save(Constant::SETTINGS_FILE, *this);
}

void GameSettings::AddStock(std::int32_t& stock, std::int64_t amount) {
    stock = engine::SaturatingAdd(engine::ClampCount(stock, 0, MAX_STOCK), amount, 0, MAX_STOCK);
}

}  // namespace zunder
