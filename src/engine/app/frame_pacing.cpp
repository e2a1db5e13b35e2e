#include "engine/app/frame_pacing.h"

#include "engine/app/frame_loop.h"

namespace engine {

namespace {

constexpr double kFullRateSeconds = 1.0 / 60.0;
// Frames while only pulses and bobs move: smooth enough for them, a quarter of the work.
constexpr double kAmbientRateSeconds = 1.0 / 15.0;
// While idle, a frame runs at least this often, and at once on input.
constexpr double kIdleWaitSeconds = 0.1;

}  // namespace

FrameWait NextFrameWait(const FrameLoop& loop, double spentSeconds) {
    FrameWait wait;
    const double slot = loop.Ambient() ? kAmbientRateSeconds : kFullRateSeconds;
    const double rest = slot - spentSeconds;
    if (rest > 0) wait.sleepSeconds = rest;
    if (loop.Idle()) wait.idleWaitSeconds = kIdleWaitSeconds;
    return wait;
}

}  // namespace engine
