#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/app/context.h"
#include "engine/core/owner.h"
#include "engine/resources/resources.h"
#include "engine/scene/node_ref.h"
#include "services/ads/ad_settings.h"
#include "services/ads/house_ad_view.h"

namespace services {

// The house video on the UI canvas of whatever scene runs: a backdrop over
// the whole canvas that hides the game and keeps taps from it, a short clip of
// tile pairs sliding together and vanishing, the seconds left in a badge with
// what they count down to and a progress bar, and a close button in the
// top-right corner.
class CanvasHouseAdView : public HouseAdView, public engine::Owner {
  public:
    // The context and the resources must outlive the view.
    CanvasHouseAdView(engine::Context& context, const engine::Resources& resources,
                      HouseAdLook look, float pairSeconds);
    ~CanvasHouseAdView() override;

    void Open(float totalSeconds, std::function<void()> closePressed) override;
    void ShowProgress(float elapsedSeconds, int secondsLeft) override;
    void ShowFinished() override;
    void Close() override;
    bool IsOpen() const override;

  private:
    std::shared_ptr<engine::Texture> Picture(std::string_view name) const;
    void Build(std::function<void()> closePressed);
    void AnimateClip(float elapsedSeconds);
    void SetFill(float fraction);
    void KeepInFront();

    engine::Context& context_;
    const engine::Resources& resources_;
    HouseAdLook look_;
    float pairSeconds_;
    float totalSeconds_ = 1;
    int shownPair_ = -1;
    bool finishedShown_ = false;
    engine::NodeRef overlay_, tileA_, tileB_, pictureA_, pictureB_, spark_, seconds_, earned_,
        countdown_, tagline_, fill_;
};

}  // namespace services
