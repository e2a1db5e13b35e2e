#pragma once

#include <memory>

#include "engine/app/context.h"
#include "services/ads/ad_manager.h"

namespace services {

// The service as the desktop build runs it: the house network serves the
// placement entries with its overlay on the canvas of whatever scene runs; the
// unit and cached-video networks are absent. Results go through the context's
// main-thread queue, the house video runs on its scheduler, and "ad_configs"
// comes from its resources. The context must outlive the service.
std::unique_ptr<AdManager> CreateDesktopAdManager(engine::Context& context, AdSettings settings);

// The service's scene values from assets/scene/ads.json; defaults when missing.
AdSettings LoadAdSceneSettings();

}  // namespace services
