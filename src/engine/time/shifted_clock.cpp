#include "engine/time/shifted_clock.h"

#include <cstdint>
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
    // Not mktime, whose -1 is both an error and the last second of 1969: the fields are
    // read as UTC and moved by the zone's offset there, found again at the moment that
    // gives, in case an offset change lies between.
    const auto asUtc =
        static_cast<std::int64_t>(civil::Seconds(local)) - static_cast<std::int64_t>(kEpochSeconds);
    std::int64_t t = asUtc;
    for (int round = 0; round < 2; ++round) {
        const auto probe = static_cast<std::time_t>(t);
        std::tm tm{};
        if (localtime_r(&probe, &tm) == nullptr) return std::nullopt;
        t = asUtc - tm.tm_gmtoff;
    }
    return static_cast<double>(t);
}

std::optional<double> UtcWallOf(const LocalTime& local) {
    if (!civil::IsValid(local)) return std::nullopt;
    return static_cast<double>(civil::Seconds(local)) - kEpochSeconds;
}

}  // namespace engine
