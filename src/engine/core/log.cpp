/*
 * Keeps log lines in one process-wide list and copies some to standard error, with a single mutex
 * guarding the list and both switches. Write and Notice take the lock and then share Keep,
 * differing only in whether the line is meant for the console.
 */
#include "engine/core/log.h"

#include <iostream>

namespace engine {

std::mutex Log::mutex_;
std::vector<std::string> Log::lines_;
bool Log::verbose_ = false;
bool Log::quiet_ = false;

namespace {
// Only the newest lines are kept; a long session must not grow without bound.
constexpr std::size_t kMaxLines = 4096;
}  // namespace

void Log::Write(std::string_view line) {
    std::lock_guard lock(mutex_);
    Keep(line, verbose_);
}

void Log::Notice(std::string_view line) {
    std::lock_guard lock(mutex_);
    Keep(line, true);
}

// The caller must already hold the mutex; it is not recursive, so locking it here would deadlock.
void Log::Keep(std::string_view line, bool console) {
    if (console && !quiet_) std::cerr << line << '\n';
    // At 4096 lines the oldest 2048 go at once, so the costly shift of the vector happens once per
    // 2048 lines, not on every write.
    if (lines_.size() >= kMaxLines) lines_.erase(lines_.begin(), lines_.begin() + kMaxLines / 2);
    lines_.emplace_back(line);
}

std::vector<std::string> Log::Lines() {
    std::lock_guard lock(mutex_);
    return lines_;
}

bool Log::Contains(std::string_view text) {
    std::lock_guard lock(mutex_);
    for (const auto& l : lines_)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

void Log::Clear() {
    std::lock_guard lock(mutex_);
    lines_.clear();
}

void Log::SetVerbose(bool verbose) {
    std::lock_guard lock(mutex_);
    verbose_ = verbose;
}

bool Log::Verbose() {
    std::lock_guard lock(mutex_);
    return verbose_;
}

void Log::SetQuiet(bool quiet) {
    std::lock_guard lock(mutex_);
    quiet_ = quiet;
}

}  // namespace engine
