/*
 * Logs the time at which each named phase is first reached and remembers the names in a
 * mutex-guarded set for later queries.
 */
#include "engine/core/startup_trace.h"

#include <chrono>
#include <cstdio>
#include <mutex>
#include <set>
#include <string>

#include "engine/core/log.h"

namespace engine {

namespace {

std::mutex mutex;
std::set<std::string, std::less<>> marked;

}  // namespace

bool StartupMarked(std::string_view phase) {
    std::lock_guard lock(mutex);
    return marked.find(phase) != marked.end();
}

void MarkStartup(std::string_view phase) {
    // Read before taking the lock, so waiting for another thread does not shift the recorded time.
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    {
        std::lock_guard lock(mutex);
        if (!marked.emplace(phase).second) return;
    }
    char ms[32];
    std::snprintf(ms, sizeof ms, "%.3f", std::chrono::duration<double, std::milli>(now).count());
    Log::Write("start-up: " + std::string(phase) + " " + ms);
}

}  // namespace engine
