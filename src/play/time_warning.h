#pragma once

#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Tweens;
}

namespace zunder {

class LevelFeedback;
struct LevelSession;

// How the last seconds of a timed level look.
struct TimeWarningStyle {
    // The warning covers this many last seconds.
    int seconds = 10;
    engine::Color color{0.86f, 0.16f, 0.1f, 1};
    // Each second the label grows to this scale and settles back in pulseSeconds.
    float pulseScale = 1.3f;
    double pulseSeconds = 0.45;
};

// The last seconds of a level that time can end: the time label turns to the warning
// colour and pulses on every new second, with a soft tick when sound is on. The warning
// ends as soon as the level stops playing (time up, a burst, a pause, a win) or an earned
// continue adds time.
class TimeWarning : public engine::Owner {
  public:
    TimeWarning(engine::Tweens& tweens, const LevelSession& session, const LevelFeedback& feedback,
                engine::NodeRef timeLabel, TimeWarningStyle style);

    // Every frame, after the clock's step.
    void Update();
    bool Shown() const { return shown_; }

  private:
    bool Due() const;
    void Start();
    void Stop();
    void Pulse();

    engine::Tweens& tweens_;
    const LevelSession& session_;
    const LevelFeedback& feedback_;
    engine::NodeRef timeLabel_;
    TimeWarningStyle style_;
    bool shown_ = false;
    engine::Color normalColor_;
    // The second the label last pulsed for.
    int pulsedSecond_ = 0;
};

}  // namespace zunder
