/*
 * Plays the built-in video as a task on the scheduler and reports how it ended. Show remembers the
 * listener, opens the view and starts the clip, which feeds the view the elapsed time each frame
 * and sets `finished_` at the end. The close button and a vanished overlay both lead to
 * ClosePressed; a set `showListener_` marks a running show, and clearing it there keeps the report
 * to one per show.
 */
#include "services/ads/house_ad_network.h"

#include <cmath>
#include <utility>

namespace services {

namespace {

// Frame deltas add up with rounding errors; thirty frames of 0.1 s end a 3 s clip.
constexpr float kTimeSlack = 1e-4f;

// Rounds up, so 0.2 s into a 5 s video still shows 5, and 0 appears only once `elapsed` has
// reached `total`.
int SecondsLeft(float total, float elapsed) {
    return static_cast<int>(std::ceil(total - elapsed));
}

}  // namespace

HouseAdNetwork::HouseAdNetwork(HouseAdTiming timing, std::unique_ptr<HouseAdView> view,
                               engine::Scheduler& scheduler)
    : timing_(timing), view_(std::move(view)), scheduler_(scheduler) {}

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
    // The show's state is complete before the view opens, since ClosePressed depends on it.
    showListener_ = &listener;
    showingPlacement_ = placementId;
    finished_ = false;
    view_->Open(timing_.countdownSeconds, [this] { ClosePressed(); });
    clip_ = scheduler_.Start(*this, AsyncPlayClip());
}

engine::Task HouseAdNetwork::AsyncPlayClip() {
    const float total = timing_.countdownSeconds;
    const double startedAt = scheduler_.Now();
    view_->ShowProgress(0, SecondsLeft(total, 0));
    while (true) {
        co_await engine::nextFrame();
        // An overlay that left with its scene cannot be closed by the player.
        if (!view_->IsOpen()) break;
        if (!finished_) {
            // Subtracted as double and narrowed afterwards, so a large clock value costs no
            // precision.
            float elapsed = static_cast<float>(scheduler_.Now() - startedAt);
            // Snapping to `total` makes the seconds left exactly 0; at 2.99995 of 3 s they would
            // otherwise round up to 1.
            if (elapsed >= total - kTimeSlack) elapsed = total;
            view_->ShowProgress(elapsed, SecondsLeft(total, elapsed));
            finished_ = elapsed >= total;
        }
        if (finished_) view_->ShowFinished();
    }
    // Reached only when the overlay is gone. A video that had already finished still counts as
    // completed.
    ClosePressed();
}

void HouseAdNetwork::ClosePressed() {
    if (!IsShowing()) return;
    // Reset before reporting: the listener may load or show the next video at once.
    PlacementAdListener& listener = *std::exchange(showListener_, nullptr);
    const std::string placementId = std::exchange(showingPlacement_, {});
    // Taken before the listener runs, because a new Show resets `finished_`.
    const auto state = finished_ ? PlacementShowState::Completed : PlacementShowState::Skipped;
    clip_.Stop();
    view_->Close();
    listener.OnShowComplete(placementId, state);
}

}  // namespace services
