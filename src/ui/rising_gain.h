#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"

namespace engine {
class Node;
class Tweens;
}  // namespace engine

namespace ui {

class PanelArt;
struct LayoutSet;

// A gain the player has just been given ("+100 s" by the time label, "+2" on a booster's
// badge): a small green pill with the amount appears by the element it adds to, `offset`
// from its centre, rises and fades out. It is made under `layer` (a full-screen layer in
// front of the panels) so nothing covers it, and destroys itself.
class RisingGain {
  public:
    static constexpr double SECONDS = 1.2;
    // How far it rises, in canvas units.
    static constexpr float RISE = 90;

    // The pill, for a test to look at; it is gone once it has faded.
    // Its look is look's "risingGain".
    static engine::Node& Show(PanelArt& art, const LayoutSet& look, engine::Tweens& tweens,
                              engine::Node& layer, const engine::Node& from, engine::Vec2 offset,
                              std::string text, std::vector<std::string> args = {});
};

}  // namespace ui
