#pragma once

#include <cstdint>
#include <string_view>

#include "engine/scene/node_ref.h"
#include "engine/time/tweens.h"
#include "storage/stored_keys.h"

namespace engine {
class Node;
class KeyValueStore;
}  // namespace engine

namespace ui {

class PanelArt;

// The panel that asks for a store review: offered every few levels until the player
// accepts it once, and always reachable from the settings panel.
class PanelRatingController {
  public:
    static constexpr std::string_view LAST_LEVEL_RATING_SHOWED =
        zunder::StoredKeys::LAST_LEVEL_RATING_SHOWED;
    static constexpr std::string_view RATING_SHOWED = zunder::StoredKeys::RATING_SHOWED;

    PanelRatingController(PanelArt& art, engine::Node& canvas, engine::Tweens& tweens,
                          engine::KeyValueStore& store, std::int32_t showingInterval,
                          double growSeconds);

    // Whether a finished level at this index should offer the panel.
    bool WillShowRatingDialog(int currentLevel) const;
    // Remembers the level it was shown at and grows the panel in.
    void ShowRatingDialog(int currentLevel);
    // Accepting ends the offers after levels for good.
    void updateRatingShow(int currentLevel, bool rated);

    // Shows the panel at scale 0, ready to grow.
    void Show();
    void Hide();
    bool IsShown() const;

    std::int32_t ShowingInterval;
    double growSeconds;

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef btnOk;
    engine::NodeRef btnLater;
    engine::NodeRef btnClose;

  private:
    engine::Tweens& tweens_;
    engine::KeyValueStore& store_;
    engine::TweenHandle grow_;
};

}  // namespace ui
