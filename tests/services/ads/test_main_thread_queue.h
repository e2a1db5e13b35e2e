#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace services::testing {

// Stands in for the frame loop's action queue: Post from any thread, RunAll
// once per frame. Actions posted while running wait for the next frame.
class TestMainThreadQueue {
  public:
    void Post(std::function<void()> action) {
        std::lock_guard lock(mutex_);
        actions_.push_back(std::move(action));
    }
    void RunAll() {
        std::vector<std::function<void()>> due;
        {
            std::lock_guard lock(mutex_);
            due.swap(actions_);
        }
        for (auto& action : due) action();
    }

  private:
    std::mutex mutex_;
    std::vector<std::function<void()>> actions_;
};

}  // namespace services::testing
