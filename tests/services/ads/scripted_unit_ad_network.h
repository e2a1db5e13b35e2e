#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "services/ads/unit_ad_network.h"

namespace services::testing {

// A unit-network video that does what the test tells it, on the test's thread.
class ScriptedUnitRewardedAd : public UnitRewardedAd {
  public:
    explicit ScriptedUnitRewardedAd(std::string adUnitId) : adUnitId(std::move(adUnitId)) {}

    void Subscribe(UnitRewardedAdEvents subscribed) override { events = std::move(subscribed); }
    void Load() override { loadRequested = true; }
    bool IsLoaded() const override { return loaded; }
    void Show() override {
        ++shown;
        loaded = false;
    }

    void FinishLoad() {
        loaded = true;
        Fire(events.loaded);
    }
    void FailLoad(const std::string& message) {
        loaded = false;
        if (auto handler = events.failedToLoad) handler(message);
    }
    void ReportOpening() { Fire(events.opening); }
    void ReportEarned() { Fire(events.userEarnedReward); }
    void ReportClosed() { Fire(events.closed); }

    const std::string adUnitId;
    UnitRewardedAdEvents events;
    std::atomic<bool> loadRequested = false;
    std::atomic<bool> loaded = false;
    std::atomic<int> shown = 0;

  private:
    // A copy, so a handler that drops this video cannot pull the code from under itself.
    static void Fire(const std::function<void()>& event) {
        if (auto handler = event) handler();
    }
};

class ScriptedUnitAdNetwork : public UnitAdNetwork {
  public:
    explicit ScriptedUnitAdNetwork(std::vector<std::string>* journal = nullptr)
        : journal_(journal) {}

    void SetRequestConfiguration(const std::vector<std::string>& testDeviceIds) override {
        Note("unit.SetRequestConfiguration(" + std::to_string(testDeviceIds.size()) + ")");
    }
    void Initialize(std::function<void()> done) override {
        Note("unit.Initialize");
        initialized = std::move(done);
    }
    // The service asks for videos from whichever thread reports a close.
    std::shared_ptr<UnitRewardedAd> CreateRewardedAd(const std::string& adUnitId) override {
        auto ad = std::make_shared<ScriptedUnitRewardedAd>(adUnitId);
        std::lock_guard lock(mutex_);
        ads.push_back(ad);
        return ad;
    }

    void ReportInitialized() {
        if (auto handler = initialized) handler();
    }
    ScriptedUnitRewardedAd& Latest() {
        std::lock_guard lock(mutex_);
        return *ads.back();
    }

    std::function<void()> initialized;
    // Every video the service asked for, oldest first; kept so tests can drive dropped ones.
    // Read it directly only while no other thread reports.
    std::vector<std::shared_ptr<ScriptedUnitRewardedAd>> ads;

  private:
    void Note(const std::string& call) {
        if (journal_) journal_->push_back(call);
    }
    std::vector<std::string>* journal_;
    std::mutex mutex_;
};

}  // namespace services::testing
