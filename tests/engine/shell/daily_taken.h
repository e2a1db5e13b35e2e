#pragma once

#include <chrono>
#include <string>

#include "engine/storage/key_value_store.h"
#include "rewards/calendar.h"

// A first start opens the daily calendar over the home panel. These tests are about the
// window, not the calendar, so today's reward is taken in the data directory before the
// game starts, as a player who came back later in the day would have it.
inline void MarkTodaysRewardTaken(const std::string& dataDir) {
    engine::KeyValueStore store(dataDir + "/kv.sqlite3");
    const double now =
        std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    store.SetString("daily_last_day", std::to_string(rewards::calendar::PackLocal(now)));
}
