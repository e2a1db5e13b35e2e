#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/time/clock.h"

namespace engine::civil {

// Plain calendar arithmetic on LocalTime values, with no time zone: the proleptic
// Gregorian calendar counted in seconds from 0001-01-01 00:00:00.
std::int64_t Seconds(const LocalTime& moment);
LocalTime FromSeconds(std::int64_t seconds);
// Whether the fields name a real date and time of the years 1 to 9999.
bool IsValid(const LocalTime& moment);
// "YYYY-MM-DDTHH:MM:SS", and back; nothing when the text is not exactly that or names no
// real moment.
std::string Iso8601(const LocalTime& moment);
std::optional<LocalTime> ParseIso8601(std::string_view text);

}  // namespace engine::civil
