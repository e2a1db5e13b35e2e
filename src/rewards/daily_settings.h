#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace engine {
class KeyValueStore;
}

namespace rewards {

// The daily calendar's typed-setting registry: each key keeps a value of its own type and
// is stored as the value's decimal text. A calendar starts with the defaults and reads the
// store once.
class DailySettings {
  public:
    using SettingValue = std::variant<std::int32_t, std::int64_t>;

    static constexpr std::string_view DAILY_DAYS_ID = "daily_days";
    static constexpr std::string_view DAILY_LAST_DAY_ID = "daily_last_day";
    static constexpr const char* UNKNOWN_KEY_ERROR = "[GameSettings]: Unknown setting key!";

    void LoadSettings(const engine::KeyValueStore& store);
    SettingValue SettingGet(std::string_view key) const;
    std::optional<SettingValue> SettingGet(const engine::KeyValueStore& store, std::string_view key,
                                           SettingValue sample) const;
    void SettingSet(engine::KeyValueStore& store, std::string_view key, SettingValue value);

    // The last sign-in in the packed date-time form.
    std::int64_t DailyLastDay() const;
    void SetDailyLastDay(engine::KeyValueStore& store, std::int64_t packed);

  private:
    std::map<std::string, SettingValue, std::less<>> settings_ = {
        {std::string(DAILY_DAYS_ID), std::int32_t{0}},
        {std::string(DAILY_LAST_DAY_ID), std::int64_t{0}}};
};

}  // namespace rewards
