/*
 * Plays the part of a network that keeps one video ready at the default location. The test drives
 * it by hand: caching fills the slot, showing empties it, and the reports call whatever handlers
 * were last subscribed. Configuration calls go to an optional journal, in which calls of several
 * fakes can be compared in order.
 */
#pragma once

#include <atomic>
#include <string>
#include <vector>

#include "services/ads/cached_video_network.h"

namespace services::testing {

// A cached-video network that holds a video when the test says so and reports
// what the test tells it, on the test's thread.
class ScriptedCachedVideoNetwork : public CachedVideoNetwork {
  public:
    explicit ScriptedCachedVideoNetwork(std::vector<std::string>* journal = nullptr)
        : journal_(journal) {}

    void SetAutoCacheAds(bool enabled) override {
        Note(std::string("cached.SetAutoCacheAds(") + (enabled ? "true" : "false") + ")");
    }
    void CacheRewardedVideo(const std::string& location) override {
        Note("cached.CacheRewardedVideo(" + location + ")");
    }
    bool HasRewardedVideo(const std::string& location) const override {
        // A video is held for the default location alone; other names get false even after
        // FinishCaching.
        return cached && location == CACHED_VIDEO_DEFAULT_LOCATION;
    }
    void ShowRewardedVideo(const std::string& location) override {
        shownAt.push_back(location);
        cached = false;
    }
    void Subscribe(CachedVideoEvents subscribed) override {
        Note("cached.Subscribe");
        events = std::move(subscribed);
    }

    void FinishCaching() {
        // Set before the event, so a handler that asks HasRewardedVideo at once gets true.
        cached = true;
        if (auto handler = events.rewardedVideoCached) handler(CACHED_VIDEO_DEFAULT_LOCATION);
    }
    void ReportCompleted() {
        if (auto handler = events.rewardedVideoCompleted) handler(CACHED_VIDEO_DEFAULT_LOCATION);
    }
    void ReportDismissed() {
        if (auto handler = events.rewardedVideoDismissed) handler(CACHED_VIDEO_DEFAULT_LOCATION);
    }

    CachedVideoEvents events;
    std::atomic<bool> cached = false;
    std::vector<std::string> shownAt;

  private:
    void Note(const std::string& call) {
        if (journal_) journal_->push_back(call);
    }
    // Not owned and may be null; otherwise it must outlive this object.
    std::vector<std::string>* journal_;
};

}  // namespace services::testing
