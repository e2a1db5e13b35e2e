/*
 * Plays a placement network without loading anything. Initialize, Load and Show only record the
 * request and remember the listener; nothing is answered until the test calls a report method,
 * which passes the matching event straight to that listener. Initialization goes to the optional
 * shared journal, while loads and shows have lists of their own.
 */
#pragma once

#include <string>
#include <vector>

#include "services/ads/placement_ad_network.h"

namespace services::testing {

// A placement network that records what it is asked and reports what the test
// tells it, on the test's thread, to the listener it was last given.
class ScriptedPlacementAdNetwork : public PlacementAdNetwork {
  public:
    explicit ScriptedPlacementAdNetwork(std::vector<std::string>* journal = nullptr)
        : journal_(journal) {}

    void Initialize(const std::string& gameId, bool testMode, PlacementAdListener& given) override {
        Note("placement.Initialize(" + gameId + "," + (testMode ? "test" : "live") + ")");
        // Only the address is kept, so the listener must outlive the last report made to it.
        listener = &given;
    }
    void Load(const std::string& placementId, PlacementAdListener& given) override {
        loads.push_back(placementId);
        listener = &given;
    }
    void Show(const std::string& placementId, PlacementAdListener& given) override {
        shows.push_back(placementId);
        listener = &given;
    }

    // This and the other reports need a listener, so Initialize, Load or Show has to come first.
    void ReportInitialized() { listener->OnInitializationComplete(); }
    void ReportInitializationFailed(const std::string& message) {
        listener->OnInitializationFailed(PlacementError::Internal, message);
    }
    void ReportLoaded(const std::string& placementId) { listener->OnAdLoaded(placementId); }
    void ReportLoadFailed(const std::string& placementId, const std::string& message) {
        // The error kind is fixed for each report; tests vary only the message.
        listener->OnAdFailedToLoad(placementId, PlacementError::NoFill, message);
    }
    void ReportShowFailure(const std::string& placementId, const std::string& message) {
        listener->OnShowFailure(placementId, PlacementError::VideoPlayer, message);
    }
    void ReportShowComplete(const std::string& placementId, PlacementShowState state) {
        listener->OnShowComplete(placementId, state);
    }

    PlacementAdListener* listener = nullptr;
    std::vector<std::string> loads;
    std::vector<std::string> shows;

  private:
    void Note(const std::string& call) {
        if (journal_) journal_->push_back(call);
    }
    // Not owned; null turns the journal off.
    std::vector<std::string>* journal_;
};

}  // namespace services::testing
