#pragma once

#include <string>

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"

namespace engine {
class Context;
}

namespace zunder {

// The moment a won level has to itself before the star chest: "Level N complete", the
// level's stars flying into the player's total, and the time left. It lasts about 1.2 s;
// a tap on it (or Escape) ends it at once.
class LevelCompleteMoment : public engine::Owner {
  public:
    static constexpr double SECONDS = 1.2;

    struct Facts {
        int levelNumber = 0;
        int stars = 0;
        // The stars banked before this level's, which the total counts up from.
        int totalBefore = 0;
        // Seconds left on the clock, or below zero when the level ran without one.
        int timeLeft = -1;
    };

    LevelCompleteMoment(engine::Context& context, engine::NodeRef panel);

    // Shows the moment and ends when its time is up or the player skips it.
    engine::Task Play(Facts facts);
    void Skip() { skipped_ = true; }
    bool Shown() const;
    void Hide();

  private:
    engine::Context& context_;
    engine::NodeRef panel_;
    bool skipped_ = false;
};

}  // namespace zunder
