/*
 * Runs a wall clock from a chosen start at the device's real speed, and converts calendar moments
 * to Unix wall seconds, through the device's zone or as UTC.
 */
#include "engine/time/shifted_clock.h"

#include <ctime>

#include "engine/time/civil_time.h"

namespace engine {

namespace {

// Seconds from 0001-01-01 to the Unix epoch.
constexpr double kEpochSeconds = 719'162.0 * 86'400;

}  // namespace

ShiftedClock::ShiftedClock(double startWallSeconds)
    : startWall_(startWallSeconds), startReal_(system_.RealSeconds()) {}

double ShiftedClock::WallSeconds() const {
    // Only the real time elapsed since construction is added: 5 s after a start at 1000 this gives
    // 1005.
    return startWall_ + (system_.RealSeconds() - startReal_);
}

std::optional<double> SystemWallOf(const LocalTime& local) {
    if (!civil::IsValid(local)) return std::nullopt;
    std::tm tm{};
    tm.tm_year = local.year - 1900;
    tm.tm_mon = local.month - 1;
    tm.tm_mday = local.day;
    tm.tm_hour = local.hour;
    tm.tm_min = local.minute;
    tm.tm_sec = local.second;
    // A negative flag makes mktime work out whether daylight saving applies.
    tm.tm_isdst = -1;
    const std::time_t t = std::mktime(&tm);
    if (t == static_cast<std::time_t>(-1)) return std::nullopt;
    return static_cast<double>(t);
}

std::optional<double> UtcWallOf(const LocalTime& local) {
    if (!civil::IsValid(local)) return std::nullopt;
    return static_cast<double>(civil::Seconds(local)) - kEpochSeconds;
}

}  // namespace engine
