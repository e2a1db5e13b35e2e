#pragma once

#include "engine/app/context.h"
#include "engine/app/scene.h"
#include "engine/scene/node_ref.h"

namespace zunder {

// Scene 2 until the game lands: a background, a board of picture tiles, a
// connecting line and a Play button whose press turns the pictures over and
// plays a burst.
class GamePlaceholderScene final : public engine::Scene {
  public:
    void Start(engine::Context& context) override;
    void AddState(nlohmann::ordered_json& state) const override;

  private:
    void OnPlay();

    engine::NodeRef board_, status_, burst_;
    int presses_ = 0;
};

}  // namespace zunder
