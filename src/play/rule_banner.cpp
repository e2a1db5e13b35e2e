/*
 * Shows a level's shift rule on a banner that comes and goes and on a badge that stays. Show
 * stores the rule and the view, Dress puts the matching words and arrow on both nodes, and
 * AsyncShow then scales the banner frame by frame. The banner's active flag is the link between
 * them: Hide clears it, and the sequence ends itself at its next frame. rule_ stays in the model's
 * terms and is translated for the screen on each dressing.
 */
#include "play/rule_banner.h"

#include <algorithm>
#include <array>
#include <string>

#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/time/scheduler.h"

namespace zunder {

namespace {

// The index is the rule's number. Slot 0 is empty and stands for no rule, so order and length must
// stay in step with kTurnedRules.
constexpr std::array<std::string_view, 9> kRuleNames{
    "",
    engine::TextId("Tiles slide left"),
    engine::TextId("Tiles slide right"),
    engine::TextId("Tiles slide up"),
    engine::TextId("Tiles slide down"),
    engine::TextId("Tiles slide out sideways"),
    engine::TextId("Tiles slide out up and down"),
    engine::TextId("Tiles slide in sideways"),
    engine::TextId("Tiles slide in up and down"),
};

// The screen's rule for each model rule when the board is turned: a quarter turn
// anticlockwise takes left to down, right to up, up to left and down to right, and swaps
// the sideways rules with the up-and-down ones.
constexpr std::array<int, 9> kTurnedRules{0, 4, 3, 1, 2, 6, 5, 8, 7};

std::string RulePicture(int rule) {
    return "UI/ic_rule_" + std::to_string(rule);
}

}  // namespace

// Numbers outside 1 to 8 give an empty name, which Show and Dress take as nothing to display.
std::string_view RuleBanner::RuleName(int rule) {
    return rule > 0 && rule < static_cast<int>(kRuleNames.size())
               ? kRuleNames[static_cast<size_t>(rule)]
               : std::string_view();
}

// With a turned board, rule 4 (down) becomes 2 (right) and rule 1 (left) becomes 4 (down). Numbers
// outside the table come back unchanged, and RuleName then finds no name for them.
int RuleBanner::ScreenRule(int rule, bool turned) {
    if (!turned || rule <= 0 || rule >= static_cast<int>(kTurnedRules.size())) return rule;
    return kTurnedRules[static_cast<size_t>(rule)];
}

RuleBanner::RuleBanner(engine::Context& context, engine::NodeRef banner, engine::NodeRef badge,
                       Pictures pictures)
    : context_(context), banner_(banner), badge_(badge), pictures_(std::move(pictures)) {}

void RuleBanner::Show(int rule, bool turned, const engine::Owner& scope) {
    Hide();
    rule_ = rule;
    turned_ = turned;
    // A rule without a name leaves banner and badge as Hide just put them, both off.
    if (RuleName(rule).empty()) return;
    Dress();
    if (engine::Node* badge = badge_.get()) badge->SetActive(true);
    engine::Node* banner = banner_.get();
    if (!banner) return;
    banner->SetActive(true);
    context_.scheduler().Start(scope, AsyncShow());
}

void RuleBanner::FollowBoardView(bool turned) {
    if (turned == turned_) return;
    turned_ = turned;
    const engine::Node* badge = badge_.get();
    // The new view is kept even when nothing is up, but pictures and text are only touched while
    // one of the two can be seen.
    if (BannerShown() || (badge && badge->activeSelf())) Dress();
}

void RuleBanner::Dress() {
    const int rule = ScreenRule(rule_, turned_);
    const std::string_view name = RuleName(rule);
    if (name.empty()) return;
    const auto picture = pictures_ ? pictures_(RulePicture(rule)) : nullptr;
    if (engine::Node* badge = badge_.get(); badge && badge->image())
        badge->image()->SetTexture(picture);
    // The badge has its arrow by now, so a missing banner node costs only the banner.
    engine::Node* banner = banner_.get();
    if (!banner) return;
    if (engine::Node* arrow = banner->Find("Arrow"); arrow && arrow->image())
        arrow->image()->SetTexture(picture);
    if (engine::Node* label = banner->Find("lbRule"); label && label->label())
        label->label()->SetText(std::string(name));
}

engine::Task RuleBanner::AsyncShow() {
    // The banner grows in, stands, and shrinks away, on real time.
    const double start = context_.clock().RealSeconds();
    while (true) {
        // The node is fetched again after each wait, since it may have been destroyed or hidden
        // between frames.
        engine::Node* banner = banner_.get();
        if (!banner || !banner->activeSelf()) co_return;
        const double t = context_.clock().RealSeconds() - start;
        if (t >= SHOW_SECONDS) break;
        // The nearer end of the showing sets the size: at 0.1 s and again at 1.7 s this is 0.1 /
        // 0.25 = 0.4, while at 0.9 s it is 3.6, which the clamp cuts to full size.
        const double grow = std::min(t, SHOW_SECONDS - t) / GROW_SECONDS;
        const float s = static_cast<float>(std::clamp(grow, 0.0, 1.0));
        banner->SetLocalScale({s, s, 1});
        co_await engine::nextFrame();
    }
    if (engine::Node* banner = banner_.get()) banner->SetActive(false);
}

void RuleBanner::Hide() {
    if (engine::Node* banner = banner_.get()) banner->SetActive(false);
    if (engine::Node* badge = badge_.get()) badge->SetActive(false);
}

bool RuleBanner::BannerShown() const {
    const engine::Node* banner = banner_.get();
    return banner && banner->activeSelf();
}

engine::Node* RuleBanner::BannerNode() const {
    return banner_.get();
}

}  // namespace zunder
