#include "play/level_complete_moment.h"

#include <algorithm>
#include <cmath>

#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/time/scheduler.h"
#include "play/time_string.h"

namespace zunder {

namespace {

// Its "{0}" is filled in as the label is shown, so a change of language reaches it at once.
void SetText(engine::Node* panel, const char* path, std::string text,
             std::vector<std::string> args = {}) {
    if (!panel) return;
    if (engine::Node* label = panel->Find(path); label && label->label())
        label->label()->SetText(std::move(text), std::move(args));
}

}  // namespace

LevelCompleteMoment::LevelCompleteMoment(engine::Context& context, engine::NodeRef panel)
    : context_(context), panel_(panel) {
    engine::Node* node = panel_.get();
    if (!node) return;
    // The whole panel is the skip button; Escape presses it too.
    engine::Button& button = node->button() ? *node->button() : node->AddButton();
    button.SetCancel(true);
    button.OnClick(*this, [this] { Skip(); });
}

engine::Task LevelCompleteMoment::Play(Facts facts) {
    engine::Node* panel = panel_.get();
    if (!panel) co_return;
    skipped_ = false;
    SetText(panel, "card/lbTitle", engine::TextId("Level {0} complete"),
            {std::to_string(facts.levelNumber)});
    SetText(panel, "card/lbStars", "+" + std::to_string(facts.stars));
    SetText(panel, "card/lbTotal", std::to_string(facts.totalBefore));
    if (facts.timeLeft >= 0)
        SetText(panel, "card/lbTimeLeft", engine::TextId("Time left {0}"),
                {GetTimeString(facts.timeLeft)});
    else
        SetText(panel, "card/lbTimeLeft", std::string());
    engine::Node* star = panel->Find("card/star");
    engine::Node* total = panel->Find("card/totalStar");
    const engine::Vec2 from = star ? star->rect()->anchoredPosition() : engine::Vec2{};
    const engine::Vec2 to = total ? total->rect()->anchoredPosition() : engine::Vec2{};
    // In front of the blocker and the level's dialogs, so the skipping tap reaches it.
    panel->SetAsLastSibling();
    panel->SetActive(true);
    const double start = context_.clock().RealSeconds();
    while (!skipped_) {
        const double t = std::min(1.0, (context_.clock().RealSeconds() - start) / SECONDS);
        // The stars fly over in the first two thirds; the total counts them as they land.
        const float fly = static_cast<float>(std::min(1.0, t * 1.5));
        const float eased = 1 - (1 - fly) * (1 - fly);
        if (star) {
            star->rect()->SetAnchoredPosition(
                {from.x + (to.x - from.x) * eased, from.y + (to.y - from.y) * eased});
            const float s = 1 - 0.3f * eased;
            star->SetLocalScale({s, s, 1});
        }
        SetText(
            panel, "card/lbTotal",
            std::to_string(facts.totalBefore + static_cast<int>(std::lround(facts.stars * eased))));
        if (t >= 1) break;
        co_await engine::nextFrame();
    }
    if (star) {
        star->rect()->SetAnchoredPosition(from);
        star->SetLocalScale({1, 1, 1});
    }
    panel->SetActive(false);
}

bool LevelCompleteMoment::Shown() const {
    const engine::Node* panel = panel_.get();
    return panel && panel->activeSelf();
}

void LevelCompleteMoment::Hide() {
    skipped_ = true;
    if (engine::Node* panel = panel_.get()) panel->SetActive(false);
}

}  // namespace zunder
