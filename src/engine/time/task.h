#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a suspended timed sequence waits for. The scheduler owns one per started
// sequence and reads it after every step.
struct SequenceState {
    enum class Wait { Seconds, Frame };
    Wait wait = Wait::Frame;
    double seconds = 0;
    // The innermost sequence that suspended: a sub-task awaited by the one the
    // scheduler started resumes directly.
    std::coroutine_handle<> leaf;
};

// A timed sequence: a coroutine that runs in steps separated by
// `co_await wait(seconds)` and `co_await nextFrame()`, and may await another
// Task (`co_await AsyncShowPanel()`), which then runs inside it and cancels
// with it. A Task does nothing until it is given to Scheduler::Start; destroying
// it destroys the coroutine frame and every sub-task it is awaiting.
//
// Pass what a sequence needs by value: parameters are copied into the frame,
// which outlives the statement that created it, so a reference parameter would
// point into a dead caller. A lambda coroutine's captures are not in the frame;
// start the lambda itself with Scheduler::Start, which keeps it alive.
class Task {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        SequenceState* sequence = nullptr;
        std::coroutine_handle<> continuation;
        std::exception_ptr failure;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct BackToAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(Handle self) noexcept {
                    auto next = self.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return BackToAwaiter{};
        }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };

    Task() = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting a sub-task runs it at once, inside the awaiting sequence; the
    // awaiting sequence continues when the sub-task has finished. An error that
    // ends the sub-task is thrown again in the awaiting sequence.
    auto operator co_await() && noexcept {
        struct SubTaskAwaiter {
            Handle child;
            bool await_ready() const noexcept { return !child || child.done(); }
            std::coroutine_handle<> await_suspend(Handle parent) noexcept {
                child.promise().sequence = parent.promise().sequence;
                child.promise().continuation = parent;
                return child;
            }
            void await_resume() const {
                if (child && child.promise().failure) {
                    std::rethrow_exception(child.promise().failure);
                }
            }
        };
        return SubTaskAwaiter{handle_};
    }

  private:
    friend class Scheduler;
    explicit Task(Handle handle) : handle_(handle) {}
    void Reset() {
        if (handle_) {
            handle_.destroy();
            handle_ = {};
        }
    }

    Handle handle_;
};

// The awaitable behind wait() and nextFrame().
class SequenceWait {
  public:
    SequenceWait(SequenceState::Wait wait, double seconds) : wait_(wait), seconds_(seconds) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Task::Handle self) const noexcept {
        SequenceState* state = self.promise().sequence;
        state->wait = wait_;
        state->seconds = seconds_;
        state->leaf = self;
    }
    void await_resume() const noexcept {}

  private:
    SequenceState::Wait wait_;
    double seconds_;
};

// Resumes on the first frame at which `seconds` of scheduler time have passed,
// and never in the frame that suspended: wait(0) resumes on the next frame.
inline SequenceWait wait(double seconds) {
    return {SequenceState::Wait::Seconds, seconds};
}

// Resumes on the next frame.
inline SequenceWait nextFrame() {
    return {SequenceState::Wait::Frame, 0};
}

}  // namespace engine
