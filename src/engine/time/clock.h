#pragma once

namespace engine {

// A moment on the local calendar, as the daily reward and the lucky spin
// compare days and the notifications pick an hour.
struct LocalTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 4;  // 0 = Sunday; 1 January 1970 was a Thursday
    friend bool operator==(const LocalTime&, const LocalTime&) = default;
};

// The game's two kinds of time. Wall time (seconds since the Unix epoch) drives
// the level timer, bomb countdowns and calendar days; it may jump when the
// player changes the device clock. Real time is monotonic and drives the frame
// delta, timed sequences and tweens.
class Clock {
  public:
    virtual ~Clock() = default;

    virtual double WallSeconds() const = 0;
    virtual double RealSeconds() const = 0;
    // The local calendar moment of a wall-clock reading.
    virtual LocalTime ToLocal(double wallSeconds) const = 0;

    LocalTime LocalNow() const { return ToLocal(WallSeconds()); }
};

// The device's clocks and time zone.
class SystemClock final : public Clock {
  public:
    double WallSeconds() const override;
    double RealSeconds() const override;
    LocalTime ToLocal(double wallSeconds) const override;
};

// A clock that only moves when a test moves it. Its local calendar is UTC
// shifted by a fixed offset, so tests do not depend on the machine's zone.
class FakeClock final : public Clock {
  public:
    explicit FakeClock(double wallSeconds = 1'700'000'000.0) : wall_(wallSeconds) {}

    double WallSeconds() const override { return wall_; }
    double RealSeconds() const override { return real_; }
    LocalTime ToLocal(double wallSeconds) const override;

    // Moves wall and real time forward together, as a frame does.
    void Advance(double seconds) {
        wall_ += seconds;
        real_ += seconds;
    }
    // Sets the wall clock alone, as when the player changes the device time.
    void SetWall(double wallSeconds) { wall_ = wallSeconds; }
    void SetUtcOffset(int seconds) { utcOffset_ = seconds; }

  private:
    double wall_;
    double real_ = 0;
    int utcOffset_ = 0;
};

}  // namespace engine
