#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (advertising networks, downloads) to the main
// thread. Post is safe from any thread; the frame loop calls RunAll first
// thing in every frame on the main thread, which runs the actions posted
// before the call in posting order. So an action posted during a frame, from
// the main thread too, runs in the next one; actions posted while RunAll runs
// wait for the frame after.
class MainThreadQueue {
  public:
    void Post(std::function<void()> action);
    void RunAll();
    bool Empty() const;

  private:
    mutable std::mutex mutex_;
    std::vector<std::function<void()>> pending_;
};

}  // namespace engine
