#include "engine/app/frame_pacing.h"

#include "engine/app/frame_loop.h"

namespace engine {

namespace {

constexpr double kFrameSeconds = 1.0 / 60.0;
// While idle, a frame runs at least this often, and at once on input.
constexpr double kIdleWaitSeconds = 0.1;

}  // namespace

FrameWait NextFrameWait(const FrameLoop& loop, double spentSeconds) {
    FrameWait wait;
    const double rest = kFrameSeconds - spentSeconds;
    if (rest > 0) wait.sleepSeconds = rest;
    if (loop.Idle()) wait.idleWaitSeconds = kIdleWaitSeconds;
    return wait;
}

}  // namespace engine
