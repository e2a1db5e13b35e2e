#pragma once

#include <optional>

#include "engine/time/clock.h"

namespace engine {

// The device's clock with its wall time moved: it starts at a chosen moment and then runs
// at real speed, so midnight or a new day can be tried on the running game. Real time and
// the time zone are the device's.
class ShiftedClock final : public Clock {
  public:
    explicit ShiftedClock(double startWallSeconds);

    double WallSeconds() const override;
    double RealSeconds() const override { return system_.RealSeconds(); }
    LocalTime ToLocal(double wallSeconds) const override { return system_.ToLocal(wallSeconds); }

  private:
    SystemClock system_;
    double startWall_;
    double startReal_;
};

// The wall time at which the device's zone shows the local moment; nothing when the
// moment is not a real date and time.
std::optional<double> SystemWallOf(const LocalTime& local);
// The same for a clock whose local calendar is UTC (the headless clock).
std::optional<double> UtcWallOf(const LocalTime& local);

}  // namespace engine
