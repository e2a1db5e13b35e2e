#include "rewards/calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/time/civil_time.h"

namespace rewards::calendar {

namespace {

// Days from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kEpochSeconds = 719'162LL * 86'400;
constexpr std::int64_t kTicksCeiling = std::int64_t{1} << 62;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;
constexpr std::uint64_t kUtcKind = std::uint64_t{1} << 62;

// Ticks of a wall time: whole seconds from the calendar, the fraction kept.
std::int64_t TicksOf(std::int64_t civilSeconds, double wallSeconds) {
    const double fraction = wallSeconds - std::floor(wallSeconds);
    return civilSeconds * kTicksPerSecond +
           static_cast<std::int64_t>(fraction * static_cast<double>(kTicksPerSecond));
}

}  // namespace

std::int64_t LocalTicks(const engine::Clock& clock, double wallSeconds) {
    return TicksOf(engine::civil::Seconds(clock.ToLocal(wallSeconds)), wallSeconds);
}

std::int64_t PackLocal(double wallSeconds) {
    std::int64_t ticks =
        TicksOf(static_cast<std::int64_t>(std::floor(wallSeconds)) + kEpochSeconds, wallSeconds);
    if (ticks < 0) ticks += kTicksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(ticks) | kLocalKind);
}

std::optional<double> Unpack(std::int64_t packed) {
    const auto bits = static_cast<std::uint64_t>(packed);
    const std::uint64_t kind = bits & (kLocalKind | kUtcKind);
    if (kind != kLocalKind && kind != kUtcKind) return std::nullopt;
    auto ticks = static_cast<std::int64_t>(bits & (kUtcKind - 1));
    // Undoes the shift of a moment just before the year 1 in UTC.
    if (kind == kLocalKind && ticks > kTicksCeiling - kTicksPerDay) ticks -= kTicksCeiling;
    if (ticks > kMaxTicks || ticks < -kTicksPerDay) return std::nullopt;
    return static_cast<double>(ticks / kTicksPerSecond - kEpochSeconds) +
           static_cast<double>(ticks % kTicksPerSecond) / static_cast<double>(kTicksPerSecond);
}

double NextLocalMidnight(const engine::Clock& clock, double wallSeconds) {
    const engine::LocalTime today = clock.ToLocal(wallSeconds);
    const std::int64_t target =
        engine::civil::Seconds({today.year, today.month, today.day}) + 86'400;
    // Start from the distance on the calendar and correct by what the clock reads there;
    // a change of offset before midnight takes one more round.
    double guess =
        std::floor(wallSeconds) + static_cast<double>(target - engine::civil::Seconds(today));
    for (int round = 0; round < 4; ++round) {
        const std::int64_t off = target - engine::civil::Seconds(clock.ToLocal(guess));
        if (off == 0) break;
        guess += static_cast<double>(off);
    }
    // Where midnight itself is skipped, the first moment of the new day stands for it.
    while (engine::civil::Seconds(clock.ToLocal(guess)) < target) guess += 1;
    return guess;
}

bool SameDate(const engine::LocalTime& a, const engine::LocalTime& b) {
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

std::string CountdownText(double seconds) {
    const auto whole = static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0)));
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", static_cast<int>(whole / 3600 % 24),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return text;
}

}  // namespace rewards::calendar
