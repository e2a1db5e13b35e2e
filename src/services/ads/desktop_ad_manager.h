#pragma once

#include <memory>

#include "engine/resources/resources.h"
#include "engine/time/main_thread_queue.h"
#include "engine/time/scheduler.h"
#include "services/ads/ad_manager.h"
#include "services/ads/house_ad_view.h"

namespace services {

// The service as the desktop build runs it: the house network serves the
// placement entries, the unit and cached-video networks are absent. The queue,
// the scheduler and the resources must outlive the service.
std::unique_ptr<AdManager> CreateDesktopAdManager(engine::MainThreadQueue& queue,
                                                  engine::Scheduler& scheduler,
                                                  const engine::Resources& resources,
                                                  AdSettings settings,
                                                  std::unique_ptr<HouseAdView> view);

// The service's scene values from assets/scene/ads.json; defaults when missing.
AdSettings LoadAdSceneSettings();

}  // namespace services
