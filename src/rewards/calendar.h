#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "engine/time/clock.h"

namespace rewards {

// The stored forms of moments that the daily reward and the lucky spin keep: counts of
// 100-nanosecond ticks since 1 January of the year 1, and the calendar arithmetic on
// local days that both need. Wall times are seconds since the Unix epoch.
namespace calendar {

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;
inline constexpr std::int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
// The last tick of 31 December 9999, the end of the calendar the stored forms cover.
inline constexpr std::int64_t kMaxTicks = 3'155'378'975'999'999'999;

// Ticks of the local clock: the lucky spin's stored form.
std::int64_t LocalTicks(const engine::Clock& clock, double wallSeconds);
// The packed date-time form of the daily reward's last sign-in: bit 63 set, bit 62 clear,
// the UTC tick count below (shifted up by 2^62 when it would be negative).
std::int64_t PackLocal(double wallSeconds);
// The wall time of a packed value; nothing when it names no moment the calendar covers.
// A value written as a plain UTC tick count (bit 62 set instead) is read too.
std::optional<double> Unpack(std::int64_t packed);

// The wall time of the next local midnight after the moment. Found through the clock's
// own calendar, so a day that is 23 or 25 hours long is measured as it is.
double NextLocalMidnight(const engine::Clock& clock, double wallSeconds);
bool SameDate(const engine::LocalTime& a, const engine::LocalTime& b);
// "HH:MM:SS" of a span under a day: the hours part 0 to 23, whole seconds.
std::string CountdownText(double seconds);

}  // namespace calendar

}  // namespace rewards
