#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/owner.h"
#include "engine/time/task.h"

namespace engine {

namespace detail {
struct ScheduledEntry;
}

// A callable that makes a timed sequence, such as a lambda coroutine.
template <typename F>
concept MakesTask = std::is_invocable_r_v<Task, F&>;

// Names one started sequence or repeating timer. Holding a handle does not keep
// the work alive; a default handle names nothing.
class TaskHandle {
  public:
    TaskHandle() = default;
    // Cancels without resuming again. Safe from inside the sequence or timer
    // itself, and on work that has already ended.
    void Stop();
    bool Running() const;

  private:
    friend class Scheduler;
    explicit TaskHandle(std::weak_ptr<detail::ScheduledEntry> entry) : entry_(std::move(entry)) {}
    std::weak_ptr<detail::ScheduledEntry> entry_;
};

// Runs timed sequences and repeating timers on the frame loop, once per frame,
// on the main thread.
//
// - Start runs the sequence's first step at once, up to its first wait; a
//   sequence started during Tick is not resumed again in that Tick.
// - Tick(delta) advances the scheduler's time by the real frame delta, then
//   visits sequences and timers in the order they were started: a sequence
//   resumes once at most per Tick, on the first Tick at which its wait is over.
// - Every(owner, seconds, callback) calls back once per `seconds` of time, the
//   first time `seconds` after it was started. A long frame catches up: a Tick
//   of 2.5 s on a 1 s timer calls back twice and the next call comes 0.5 s
//   later, so the count of calls always matches the time that has passed. The
//   frame loop bounds the delta after the application was suspended.
// - Work whose owner has been destroyed is dropped without being resumed; its
//   coroutine frame is destroyed. Destroying the scheduler drops everything.
// - A sequence that ends with an uncaught exception is logged and dropped.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    TaskHandle Start(const Owner& owner, Task task) { return Start(owner, std::move(task), {}); }
    // Starts a sequence made by a callable, usually a lambda coroutine. A
    // lambda's captures live in the lambda, not in the coroutine frame, so the
    // scheduler keeps the callable alive until the sequence has ended.
    template <MakesTask F>
    TaskHandle Start(const Owner& owner, F sequence) {
        auto kept = std::make_shared<F>(std::move(sequence));
        Task task = (*kept)();
        return Start(owner, std::move(task), std::move(kept));
    }
    TaskHandle Every(const Owner& owner, double seconds, std::function<void()> callback);
    // Called once per frame; a call from inside a sequence or timer is ignored.
    void Tick(double realDeltaSeconds);
    void StopAll(const Owner& owner);

    // Sequences and timers that have not ended.
    std::size_t Count() const;
    // Whether a sequence waits for the next frame rather than for a time.
    bool WaitsForFrame() const;
    // Scheduler time: the sum of the deltas given to Tick.
    double Now() const { return now_; }
    // The delta of the latest Tick.
    double LastDelta() const { return lastDelta_; }

  private:
    TaskHandle Start(const Owner& owner, Task task, std::shared_ptr<void> kept);
    void Resume(detail::ScheduledEntry& entry);
    void RunTimer(detail::ScheduledEntry& entry);

    std::vector<std::shared_ptr<detail::ScheduledEntry>> entries_;
    double now_ = 0;
    double lastDelta_ = 0;
    std::uint64_t tick_ = 0;
    bool ticking_ = false;
};

}  // namespace engine
