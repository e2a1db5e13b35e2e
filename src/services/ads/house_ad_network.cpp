#include "services/ads/house_ad_network.h"

#include <cmath>
#include <utility>

namespace services {

namespace {

int SecondsLeft(float total, float elapsed) {
    return static_cast<int>(std::ceil(total - elapsed));
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdTiming timing, std::unique_ptr<HouseAdView> view)
    : timing_(timing), view_(std::move(view)) {}

void HouseAdNetwork::Initialize(const std::string&, bool, PlacementAdListener& listener) {
    initialized_ = true;
    listener.OnInitializationComplete();
}

void HouseAdNetwork::Load(const std::string& placementId, PlacementAdListener& listener) {
    if (!initialized_) {
        listener.OnAdFailedToLoad(placementId, PlacementError::NotInitialized,
                                  "house network not initialised");
        return;
    }
    listener.OnAdLoaded(placementId);
}

void HouseAdNetwork::Show(const std::string& placementId, PlacementAdListener& listener) {
    if (!initialized_) {
        listener.OnShowFailure(placementId, PlacementError::NotInitialized,
                               "house network not initialised");
        return;
    }
    if (IsShowing()) {
        listener.OnShowFailure(placementId, PlacementError::AlreadyShowing,
                               "a house video is already on screen");
        return;
    }
    showListener_ = &listener;
    showingPlacement_ = placementId;
    elapsed_ = 0;
    finished_ = false;
    view_->Open([this] { ClosePressed(); });
    view_->ShowProgress(0, SecondsLeft(timing_.countdownSeconds, 0));
}

void HouseAdNetwork::Advance(float seconds) {
    if (!IsShowing() || finished_ || !(seconds > 0)) return;
    elapsed_ += seconds;
    if (elapsed_ >= timing_.countdownSeconds) {
        elapsed_ = timing_.countdownSeconds;
        finished_ = true;
        view_->ShowProgress(elapsed_, 0);
        view_->ShowFinished();
        return;
    }
    view_->ShowProgress(elapsed_, SecondsLeft(timing_.countdownSeconds, elapsed_));
}

void HouseAdNetwork::ClosePressed() {
    if (!IsShowing()) return;
    // Reset before reporting: the listener may load or show the next video at once.
    PlacementAdListener& listener = *std::exchange(showListener_, nullptr);
    const std::string placementId = std::exchange(showingPlacement_, {});
    const auto state = finished_ ? PlacementShowState::Completed : PlacementShowState::Skipped;
    view_->Close();
    listener.OnShowComplete(placementId, state);
}

}  // namespace services
