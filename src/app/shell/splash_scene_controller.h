#pragma once

#include "engine/app/context.h"
#include "engine/app/scene.h"

namespace zunder {

// Scene 0, the start screen: the tutorial (scene 1) until the game scene has once saved
// a game in progress, the game (scene 2) from then on.
class SplashSceneController final : public engine::Scene {
  public:
    static constexpr int TUTORIAL_SCENE = 1;
    static constexpr int GAME_SCENE = 2;

    void Start(engine::Context& context) override;
    // The scene to open, by whether a game in progress is saved.
    static int NextScene();
};

}  // namespace zunder
