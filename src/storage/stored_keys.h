#pragma once

#include <string_view>

namespace zunder {

// Every key the game keeps in the key-value store, in one place. Key texts are
// exact and must never change: players' stores already hold them. Each comment
// gives the type and the value a caller passes as the default.
struct StoredKeys {
    // int, no default: present (1) once this version loaded or created the settings.
    static constexpr std::string_view TIME_MODE_MIGRATE = "time_mode_migrate";
    // int, 0: 1 once the player toggled time mode while its notice marker showed.
    static constexpr std::string_view TIME_MODE_NOTIFY = "time_mode_notify";
    // int, 0: 1 once the player opened the settings while the time-mode notice was new.
    static constexpr std::string_view TIME_MODE_NOTICE_SEEN = "time_mode_notice_seen";
    // int, 0: 1 once the picture-set catalogue file was created or migrated.
    static constexpr std::string_view TILESET_MIGRATE_UNLOCK_KEY = "TILESET_MIGRATE_UNLOCK_KEY";
    // int, 0: 1 once the background catalogue file was created or migrated.
    static constexpr std::string_view BACKGROUND_MIGRATE_UNLOCK_KEY =
        "BACKGROUND_MIGRATE_UNLOCK_KEY";
    // string, "background01" (BackgroundDataList::DEFAULT_BACKGROUND): the background chosen before
    // backgrounds had a catalogue file; read once while migrating, never written.
    static constexpr std::string_view SELECT_BACKGROUND_ID = "SELECT_BACKGROUND_ID";
    // string, "default_bg" (the built-in track): id of the chosen music.
    static constexpr std::string_view CURRENT_MUSIC_ID_KEY = "current_music_id_key";
    // int, 0: level index at which the rating panel was last shown.
    static constexpr std::string_view LAST_LEVEL_RATING_SHOWED = "LastLevelRatingShowed";
    // int, 0: 1 once the player accepted the rating panel.
    static constexpr std::string_view RATING_SHOWED = "RATING_SHOWED";
    // int, 0: 1 once the booster lesson of the level with index 0, 1, 2, 3 is done.
    static constexpr std::string_view TUT_HINT_KEY = "TUT_HINT_KEY";
    static constexpr std::string_view TUT_RANDOM_KEY = "TUT_RANDOM_KEY";
    static constexpr std::string_view TUT_CHANGE_IMAGE_KEY = "TUT_CHANGE_IMAGE_KEY";
    static constexpr std::string_view TUT_REMOVE_BOMB_KEY = "TUT_REMOVE_BOMB_KEY";
    // int, 0: stars collected towards the star chest.
    static constexpr std::string_view OPEN_CHEST_ACCUMLATION_STAR_KEY =
        "OPEN_CHEST_ACCUMLATION_STAR_KEY";
    // string (decimal 64-bit tick count of 100 ns since 1 January of year 1,
    // local time), written with the current time when the spin is first
    // prepared: when the next free spin is available.
    static constexpr std::string_view TIMEDAILYSPIN = "TIMEDAILYSPIN";
    // int, 0: daily rewards claimed in the current calendar cycle.
    static constexpr std::string_view DAILY_DAYS = "daily_days";
    // int, absent: the level Play deals next, kept beside "game_on_progress" so that a
    // damaged record does not send the player back to the first level.
    static constexpr std::string_view LEVEL_REACHED = "level_reached";
    // string (decimal 64-bit date-time value), "0": time of the last daily claim.
    static constexpr std::string_view DAILY_LAST_DAY = "daily_last_day";
};

}  // namespace zunder
