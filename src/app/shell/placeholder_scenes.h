#pragma once

#include <nlohmann/json.hpp>

#include "engine/app/context.h"
#include "engine/app/scene.h"
#include "engine/scene/node_ref.h"

namespace zunder {

// Scene 0 until the real start-up screen lands: opens the game scene.
class StartupScene final : public engine::Scene {
  public:
    void Start(engine::Context& context) override;
};

// Scene 1 until the tutorial lands: goes straight on to the game scene.
class TutorialPlaceholderScene final : public engine::Scene {
  public:
    void Start(engine::Context& context) override;
};

// Scene 2 until the game lands: a title, a board of coloured squares, a
// connecting line and a Play button whose press recolours the board and
// plays a burst.
class GamePlaceholderScene final : public engine::Scene {
  public:
    void Start(engine::Context& context) override;
    void AddState(nlohmann::ordered_json& state) const override;

  private:
    void OnPlay();

    engine::Context* context_ = nullptr;
    engine::NodeRef board_, status_, burst_;
    int presses_ = 0;
};

}  // namespace zunder
