#include "tutorial/tutorial_stars.h"

#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/scene/node_ref.h"
#include "engine/time/scheduler.h"

namespace zunder {

namespace {

// Drawn in front of the tiles and the line.
constexpr int kStarOrder = 5;

}  // namespace

void TutorialStars::DisplayWithoutMoving(const std::vector<engine::Vec3>& points,
                                         float starHeight) {
    if (!template_ || starHeight <= 0) return;
    const float scale = starHeight / kStarSpriteHeight;
    for (const engine::Vec3& point : points) {
        engine::Node& star = context_.tree().Instantiate(*template_, context_.tree().root());
        star.SetActive(true);
        star.SetWorldPosition({point.x, point.y, 0});
        star.SetLocalScale({0, 0, 1});
        if (engine::Sprite* sprite = star.sprite()) sprite->SetSortingOrder(kStarOrder);
        ++shown_;
        const engine::NodeRef ref = star;
        const auto setScale = [ref](float s) {
            if (engine::Node* node = ref.get()) node->SetLocalScale({s, s, 1});
        };
        // Pop up, rest, shrink away; the star goes with its last step.
        context_.tweens().Float(*this, 0, scale, kDisplayDuration, engine::Ease::OutBack, setScale,
                                [this, ref, scale, setScale] {
                                    context_.tweens().Float(*this, scale, 0, kFadeDuration,
                                                            engine::Ease::InBack, setScale,
                                                            [this, ref] {
                                                                if (engine::Node* node = ref.get())
                                                                    node->Destroy();
                                                                --shown_;
                                                            },
                                                            {.delay = kVisibleDuration});
                                });
    }
}

}  // namespace zunder
