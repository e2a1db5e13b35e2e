#pragma once

#include <string>
#include <string_view>

namespace services {

enum class PlacementError {
    NotInitialized,
    Internal,
    InvalidArgument,
    NoFill,
    Timeout,
    AlreadyShowing,
    VideoPlayer,
};

std::string_view PlacementErrorName(PlacementError error);

// How a shown placement ended.
enum class PlacementShowState { Completed, Skipped, Unknown };

// Receives what the placement network reports; any of these may be called on a
// thread of the network's own. Every load and show event names its placement.
class PlacementAdListener {
  public:
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(PlacementError error, const std::string& message) = 0;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, PlacementError error,
                                  const std::string& message) = 0;
    virtual void OnShowFailure(const std::string& placementId, PlacementError error,
                               const std::string& message) = 0;
    virtual void OnShowComplete(const std::string& placementId, PlacementShowState state) = 0;

  protected:
    ~PlacementAdListener() = default;
};

// The network that serves videos per named placement. The listener must
// outlive the network.
class PlacementAdNetwork {
  public:
    virtual ~PlacementAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            PlacementAdListener& listener) = 0;
    virtual void Load(const std::string& placementId, PlacementAdListener& listener) = 0;
    virtual void Show(const std::string& placementId, PlacementAdListener& listener) = 0;
};

}  // namespace services
