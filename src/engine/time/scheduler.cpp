#include "engine/time/scheduler.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

// Frame deltas add up with rounding errors: ten frames of 0.01 s must end a
// wait of 0.1 s. No frame is as short as this.
constexpr double kTimeSlack = 1e-6;

bool SameOwner(const std::weak_ptr<const bool>& a, const std::weak_ptr<const bool>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

namespace detail {

struct ScheduledEntry {
    std::weak_ptr<const bool> owner;
    // A sequence, and the callable that made it if the sequence needs it to
    // stay alive (declared first, so the frame is destroyed before it) ...
    std::shared_ptr<void> kept;
    Task task;
    SequenceState state;
    std::uint64_t suspendedTick = 0;
    double wakeAt = 0;
    // ... or a repeating timer.
    std::function<void()> callback;
    double interval = 0;
    double nextDue = 0;
    std::uint64_t startTick = 0;

    bool ended = false;
    bool running = false;

    void End() {
        ended = true;
        // Work that is running right now is released by the scheduler once
        // it returns.
        if (!running) Release();
    }
    void Release() {
        task = Task{};
        kept.reset();
        callback = nullptr;
    }
};

}  // namespace detail

using detail::ScheduledEntry;

void TaskHandle::Stop() {
    if (auto entry = entry_.lock()) entry->End();
}

bool TaskHandle::Running() const {
    auto entry = entry_.lock();
    return entry && !entry->ended && !entry->owner.expired();
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

TaskHandle Scheduler::Start(const Owner& owner, Task task, std::shared_ptr<void> kept) {
    if (!task.Valid() || task.Done()) return {};
    auto entry = std::make_shared<ScheduledEntry>();
    entry->owner = owner.lifetime();
    entry->kept = std::move(kept);
    entry->task = std::move(task);
    entry->task.handle_.promise().sequence = &entry->state;
    entry->state.leaf = entry->task.handle_;
    entries_.push_back(entry);
    Resume(*entry);
    return TaskHandle(entry);
}

TaskHandle Scheduler::Every(const Owner& owner, double seconds, std::function<void()> callback) {
    if (!callback) return {};
    auto entry = std::make_shared<ScheduledEntry>();
    entry->owner = owner.lifetime();
    entry->callback = std::move(callback);
    entry->interval = seconds;
    entry->nextDue = now_ + seconds;
    entry->startTick = tick_;
    entries_.push_back(entry);
    return TaskHandle(entry);
}

void Scheduler::Tick(double realDeltaSeconds) {
    if (ticking_) return;
    ticking_ = true;
    lastDelta_ = std::max(0.0, realDeltaSeconds);
    now_ += lastDelta_;
    ++tick_;
    // Work started during this Tick is appended and visited too; its own
    // checks keep it from running before its time. Entries leave the list only
    // after the loop, so a pointer stays valid while the list grows.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        ScheduledEntry* entry = entries_[i].get();
        if (entry->ended) continue;
        if (entry->owner.expired()) {
            entry->End();
            continue;
        }
        if (entry->callback) {
            RunTimer(*entry);
            continue;
        }
        const bool due =
            entry->suspendedTick < tick_ &&
            (entry->state.wait == SequenceState::Wait::Frame || now_ + kTimeSlack >= entry->wakeAt);
        if (due) Resume(*entry);
    }
    std::erase_if(entries_, [](const auto& entry) { return entry->ended; });
    ticking_ = false;
}

void Scheduler::Resume(ScheduledEntry& entry) {
    entry.running = true;
    entry.state.leaf.resume();
    entry.running = false;

    if (entry.task.Done()) {
        if (auto failure = entry.task.handle_.promise().failure) {
            try {
                std::rethrow_exception(failure);
            } catch (const std::exception& e) {
                Log::Write(std::string("timed sequence stopped by an error: ") + e.what());
            } catch (...) {
                Log::Write("timed sequence stopped by an unknown error");
            }
        }
        entry.ended = true;
    }
    if (entry.ended) {
        entry.Release();
        return;
    }
    entry.suspendedTick = tick_;
    entry.wakeAt =
        entry.state.wait == SequenceState::Wait::Seconds ? now_ + entry.state.seconds : now_;
}

void Scheduler::RunTimer(ScheduledEntry& entry) {
    auto fire = [&entry] {
        entry.running = true;
        entry.callback();
        entry.running = false;
    };
    if (entry.interval <= 0) {
        // A timer without a period fires once per frame.
        if (entry.startTick < tick_) fire();
    } else {
        while (!entry.ended && !entry.owner.expired() && now_ + kTimeSlack >= entry.nextDue) {
            entry.nextDue += entry.interval;
            fire();
        }
    }
    if (entry.ended) entry.Release();
}

void Scheduler::StopAll(const Owner& owner) {
    const auto lifetime = owner.lifetime();
    for (auto& entry : entries_) {
        if (SameOwner(entry->owner, lifetime)) entry->End();
    }
}

bool Scheduler::WaitsForFrame() const {
    return std::any_of(entries_.begin(), entries_.end(), [](const auto& e) {
        return !e->ended && !e->owner.expired() && !e->callback &&
               e->state.wait == SequenceState::Wait::Frame;
    });
}

std::size_t Scheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(),
                      [](const auto& e) { return !e->ended && !e->owner.expired(); }));
}

}  // namespace engine
