#pragma once

#include <nlohmann/json_fwd.hpp>

#include "engine/core/owner.h"

namespace engine {

class Context;

// One of the game's scenes (start-up, tutorial, game). The engine makes it
// when the scene loads, calls Start once its fresh scene tree is ready, then
// Update every frame until the next load destroys it with all its nodes. As
// an Owner, its sequences and tweens end with it.
class Scene : public Owner {
  public:
    virtual void Start(Context& context) = 0;
    virtual void Update(double /*deltaSeconds*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    // Adds the scene's own keys to the state snapshot (tiles, level state).
    virtual void AddState(nlohmann::ordered_json& /*state*/) const {}
};

}  // namespace engine
