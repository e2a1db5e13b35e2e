#pragma once

#include <cstdint>

#include "engine/core/owner.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"
#include "play/level_complete_moment.h"

namespace engine {
class Context;
}

namespace rewards {
class PanelOpenChestController;
}

namespace zunder {

class LevelFeedback;
struct LevelSession;

// What follows a cleared board (whose finished record is written at the win): the wait
// for the stars still flying, the win sound, the level's complete moment, the star chest, then the
// rating offer, the next level or, after the last one, the grand finish.
class LevelCompletion : public engine::Owner {
  public:
    // What the flow asks of the scene.
    class Host {
      public:
        virtual void ShowTouchBlocker() = 0;
        virtual rewards::PanelOpenChestController* OpenChestPanel() = 0;
        // The chest paid boosters: the booster bar shows the new stock.
        virtual void RefreshBoosterButtons() = 0;
        virtual bool RatingDue() const = 0;
        virtual void ShowRatingPanel() = 0;
        virtual void LoadNewGameAfterRating() = 0;
        virtual void ShowGrandFinished() = 0;
        // The won level's own moment before the chest, and what it shows; none skips it.
        virtual LevelCompleteMoment* CompleteMoment() = 0;
        virtual LevelCompleteMoment::Facts CompleteFacts() const = 0;

      protected:
        ~Host() = default;
    };

    LevelCompletion(engine::Context& context, LevelSession& session, const LevelFeedback& feedback,
                    Host& host)
        : context_(context), session_(session), feedback_(feedback), host_(host) {}

    // Starts the end-of-level sequence; the level is finished already.
    void Start();

    engine::Task AsyncGameFinished();
    engine::Task AsyncShowOpenChest();
    // The chest's answer.
    void OnOpenChestFinished(bool bonusCollected, std::int32_t bonusRate);
    engine::Task AsyncShowRatingPanel();

  private:
    engine::Context& context_;
    LevelSession& session_;
    const LevelFeedback& feedback_;
    Host& host_;
    engine::TaskHandle sequence_;
};

}  // namespace zunder
