#pragma once

#include <string_view>

#include "storage/stored_keys.h"

namespace zunder {

// Names shared by every stored record file.
struct Constant {
    // Password of every record file. Set at build time; never log or show it.
    static const std::string_view LOCAL_PASSWORD;
    static constexpr std::string_view DEFAULT_ENTRY = "default";
    static constexpr std::string_view SETTINGS_FILE = "game_settings";
    static constexpr std::string_view GAME_ON_PROGRESS_FILE = "game_on_progress";
    static constexpr std::string_view TIME_MODE_MIGRATE = StoredKeys::TIME_MODE_MIGRATE;
    static constexpr std::string_view TIME_MODE_NOTIFY = StoredKeys::TIME_MODE_NOTIFY;
    static constexpr std::string_view TILESET_MIGRATE_UNLOCK_KEY =
        StoredKeys::TILESET_MIGRATE_UNLOCK_KEY;
    static constexpr std::string_view BACKGROUND_MIGRATE_UNLOCK_KEY =
        StoredKeys::BACKGROUND_MIGRATE_UNLOCK_KEY;
};

}  // namespace zunder
