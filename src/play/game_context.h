#pragma once

#include <optional>
#include <string>

#include "customise/sound_manager.h"
#include "storage/game_settings.h"

namespace engine {
class Context;
}

namespace zunder {

// What the game's scenes share for the whole run: the player's settings record, read once
// so that what one scene changes the next one sees, and the sound service, so music plays
// on across a scene change. The app builds it when the first scene that plays needs it; a
// test builds its own.
class GameContext {
  public:
    struct Options {
        // The music list to fetch in place of the one the shipped scene names.
        std::optional<std::string> musicListUrl;
    };

    explicit GameContext(engine::Context& context, Options options = {});
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    GameSettings& settings() { return settings_; }
    SoundManager& sound() { return sound_; }

  private:
    GameSettings settings_;
    SoundManager sound_;
};

}  // namespace zunder
