#pragma once

#include <cstdint>

#include "storage/json_record.h"

namespace engine {
class KeyValueStore;
}

namespace zunder {

// The player's switches and booster stock: one record per run, held by the game's context
// and shared by everyone who reads or changes it, written back whole after every change.
// A key missing from the stored file reads as false or 0.
class GameSettings {
  public:
    bool musicEnable = false;
    bool soundEnable = false;
    bool timeMode = false;
    bool vibraEnable = false;
    std::int32_t totalHint = 0;
    std::int32_t totalRandom = 0;
    std::int32_t totalChangeTexture = 0;
    std::int32_t totalDefuse = 0;

    // The most of one booster a player holds: what a badge can show. Stocks read from the
    // file are held between 0 and this, and gains stop at it.
    static constexpr std::int32_t MAX_STOCK = 99999;
    // A gain of one stock, stopping at MAX_STOCK.
    static void AddStock(std::int32_t& stock, std::int64_t amount);

    // The record of a run, loaded from "game_settings" (or created there with the
    // defaults). Read it once per run: the first read marks the time-mode switch done.
    static GameSettings Load(engine::KeyValueStore& store);
    // A record as a new player gets it: every switch on, 4 of each booster.
    static GameSettings CreateOnNotExist();
    // Writes the whole record to "game_settings"; false when nothing was written.
    bool SaveGameSettings() const;
};

ZUNDER_JSON_RECORD_DECLARE(GameSettings)

}  // namespace zunder
