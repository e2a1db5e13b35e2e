#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <thread>

#include "support/child_process.h"

namespace testing_support {

// Whether a program can be found on PATH.
bool OnPath(const std::string& program);

// Polls the condition every 20 ms until it holds or the time is up.
template <class F>
bool WaitFor(const F& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return condition();
}

// An X server of the test's own. Xvfb picks a free display itself and names
// it, so parallel tests never race for a number and lock files left by a
// killed server are no obstacle; the server is asked to end with the test so
// it removes its own lock and socket.
class PrivateXServer {
  public:
    PrivateXServer();
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    bool ok() const { return !display_.empty(); }
    const std::string& display() const { return display_; }

  private:
    std::unique_ptr<ChildProcess> server_;
    std::string display_;
};

}  // namespace testing_support
