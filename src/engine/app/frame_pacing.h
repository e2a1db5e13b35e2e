#pragma once

namespace engine {

class FrameLoop;

// How long the shell rests after a frame: the rest of the frame's slot, then, when nothing
// moves, a longer wait that input cuts short.
struct FrameWait {
    double sleepSeconds = 0;
    double idleWaitSeconds = 0;
};

// The frame took spentSeconds of its slot.
FrameWait NextFrameWait(const FrameLoop& loop, double spentSeconds);

}  // namespace engine
