#pragma once

#include "storage/game_settings.h"

namespace engine {
class Context;
}

namespace zunder {

// What the game's scenes share for the whole run: the player's settings record, read once
// so that what one scene changes the next one sees. The app builds it when the first scene
// that plays needs it; a test builds its own.
class GameContext {
  public:
    explicit GameContext(engine::Context& context);
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    GameSettings& settings() { return settings_; }

  private:
    GameSettings settings_;
};

}  // namespace zunder
