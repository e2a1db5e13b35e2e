#pragma once

#include <cstdint>
#include <functional>

#include "board/records.h"
#include "engine/core/math.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/time/task.h"

namespace engine {
class Context;
}

namespace rewards {
class StarController;
}

namespace zunder {

class SoundManager;

struct GameSceneNodes;
struct LevelSession;

// The stars of the level: every match scatters one star per cell of its path, each pops
// up, flies to the star counter and counts there. Stars come from a pool that only grows;
// a star still on its way is never handed another flight.
class LevelStars : public engine::Owner {
  public:
    // Where the stars fly to: the counter icon in the world and its height there.
    struct Target {
        engine::Vec3 point;
        float size = 0;
    };

    LevelStars(engine::Context& context, SoundManager& sound, GameSceneNodes& nodes,
               LevelSession& session, std::function<Target()> target)
        : context_(context),
          sound_(sound),
          nodes_(nodes),
          session_(session),
          target_(std::move(target)) {}

    // A match's stars, counted from its path, then sent on their way.
    void DrawStarPath(const board::PairPath& path);
    engine::Task AsyncSpawnStar(board::PairPath path);
    // One star has arrived at the counter.
    void CountStar();
    // The counters start again: stars still flying from before land without counting.
    void OnNewDeal();

    // The node that holds the pool, and how many stars it holds.
    engine::Node* stars() const { return stars_.get(); }
    int PoolSize() const;
    // Stars now flying.
    int StarsInFlight() const;

  private:
    engine::Node& Pool();
    rewards::StarController& AddStar();
    // The next idle star after starIndex; a new one when every star is flying.
    rewards::StarController& TakeStar();
    rewards::StarController* StarAt(int index) const;
    void Launch(engine::Vec3 at, float moveTimeAdded);

    engine::Context& context_;
    SoundManager& sound_;
    GameSceneNodes& nodes_;
    LevelSession& session_;
    std::function<Target()> target_;
    engine::NodeRef stars_;
    // Which deal the flights belong to.
    std::uint64_t deal_ = 0;
};

}  // namespace zunder
