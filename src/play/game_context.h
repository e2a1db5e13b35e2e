#pragma once

#include <optional>
#include <string>

#include "customise/sound_manager.h"
#include "storage/game_settings.h"

namespace engine {
class Context;
}

namespace services {
class AdManager;
}

namespace zunder {

// How a run differs from the shipped game (the command line, a test).
struct GameContextOptions {
    // The music list to fetch in place of the one the shipped scene names.
    std::optional<std::string> musicListUrl;
    // The run's rewarded videos, started and kept by the app; none in most tests.
    services::AdManager* ads = nullptr;
};

// What the game's scenes share for the whole run: the player's settings record, read once
// so that what one scene changes the next one sees, the sound service, so music plays on
// across a scene change, and the rewarded videos. The app builds it when the first scene
// that plays needs it; a test builds its own.
class GameContext {
  public:
    using Options = GameContextOptions;

    explicit GameContext(engine::Context& context, Options options = {});
    GameContext(const GameContext&) = delete;
    GameContext& operator=(const GameContext&) = delete;

    GameSettings& settings() { return settings_; }
    SoundManager& sound() { return sound_; }
    // Null in a run without rewarded videos.
    services::AdManager* ads() const { return ads_; }

  private:
    GameSettings settings_;
    SoundManager sound_;
    services::AdManager* ads_;
};

}  // namespace zunder
