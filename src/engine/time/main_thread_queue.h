#pragma once

#include <functional>
#include <mutex>
#include <vector>

namespace engine {

// Hands work from other threads (advertising networks, downloads) to the main
// thread. Post is safe from any thread; the frame loop calls RunAll once per
// frame on the main thread, which runs the actions posted before the call in
// posting order. Actions posted while RunAll runs wait for the next frame.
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
