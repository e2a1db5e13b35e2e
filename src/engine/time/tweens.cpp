#include "engine/time/tweens.h"

#include <algorithm>
#include <cmath>
// tweeny uses the fixed-width integer types without including their header.
#include <tweeny/tweeny.h>

#include <cstdint>

namespace engine {

namespace {

// Frame deltas add up with rounding errors: a hundred frames of 0.01 s must
// end a tween of one second.
constexpr double kTweenSlack = 1e-6;

// tweeny works out progress in whole milliseconds of its own duration, which
// is 16 bits wide. Every tween gets the longest span, so progress has the
// finest grain whatever its real length; real time is kept here.
constexpr std::uint16_t kSpan = 65535;

template <typename... T>
void Via(tweeny::tween<T...>& tween, Ease ease) {
    using e = tweeny::easing;
    switch (ease) {
        case Ease::Linear:
            tween.via(e::linear);
            break;
        case Ease::OutBack:
            tween.via(e::backOut);
            break;
        case Ease::InBack:
            tween.via(e::backIn);
            break;
        case Ease::OutSine:
            tween.via(e::sinusoidalOut);
            break;
        case Ease::InSine:
            tween.via(e::sinusoidalIn);
            break;
        case Ease::OutQuad:
            tween.via(e::quadraticOut);
            break;
        case Ease::InOutBack:
            tween.via(e::backInOut);
            break;
    }
}

bool SameTweenOwner(const std::weak_ptr<const bool>& a, const std::weak_ptr<const bool>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

float Eased(Ease ease, float t) {
    auto tween = tweeny::from(0.f).to(1.f).during(kSpan);
    Via(tween, ease);
    return tween.seek(t, true);
}

namespace detail {

struct TweenEntry {
    std::weak_ptr<const bool> owner;
    double seconds = 0;
    double elapsed = 0;
    bool repeat = false;
    // Sets the value at a progress of 0..1.
    std::function<void(float)> apply;
    std::function<void()> onDone;
    bool ended = false;

    bool Live() const { return !ended && !owner.expired(); }
};

}  // namespace detail

using detail::TweenEntry;

void TweenHandle::Kill() {
    if (auto entry = entry_.lock()) entry->ended = true;
}

bool TweenHandle::Active() const {
    auto entry = entry_.lock();
    return entry && entry->Live();
}

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

TweenHandle Tweens::Float(const Owner& owner, float from, float to, double seconds, Ease ease,
                          std::function<void(float)> onStep, std::function<void()> onDone,
                          TweenOptions options) {
    auto tween = tweeny::from(from).to(to).during(kSpan);
    Via(tween, ease);
    auto apply = [tween, to, onStep = std::move(onStep)](float progress) mutable {
        const float value = progress >= 1.f ? to : tween.seek(progress, true);
        if (onStep) onStep(value);
    };
    return Add(owner, seconds, std::move(apply), std::move(onDone), options);
}

TweenHandle Tweens::Vector(const Owner& owner, Vec3 from, Vec3 to, double seconds, Ease ease,
                           std::function<void(Vec3)> onStep, std::function<void()> onDone,
                           TweenOptions options) {
    auto tween = tweeny::from(from.x, from.y, from.z).to(to.x, to.y, to.z).during(kSpan);
    Via(tween, ease);
    auto apply = [tween, to, onStep = std::move(onStep)](float progress) mutable {
        if (!onStep) return;
        if (progress >= 1.f) {
            onStep(to);
            return;
        }
        const auto v = tween.seek(progress, true);
        onStep(Vec3{v[0], v[1], v[2]});
    };
    return Add(owner, seconds, std::move(apply), std::move(onDone), options);
}

TweenHandle Tweens::Add(const Owner& owner, double seconds, std::function<void(float)> apply,
                        std::function<void()> onDone, TweenOptions options) {
    auto entry = std::make_shared<TweenEntry>();
    entry->owner = owner.lifetime();
    entry->seconds = std::max(0.0, seconds);
    entry->elapsed = -std::max(0.0, options.delay);
    entry->repeat = options.repeat;
    entry->apply = std::move(apply);
    entry->onDone = std::move(onDone);
    tweens_.push_back(entry);
    return TweenHandle(entry);
}

void Tweens::Step(double realDeltaSeconds) {
    if (stepping_) return;
    stepping_ = true;
    const double delta = std::max(0.0, realDeltaSeconds);
    // Tweens started by callbacks during this Step wait for the next one.
    // Entries leave the list only after the loop, so a pointer stays valid
    // while callbacks add to it.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        TweenEntry* entry = tweens_[i].get();
        if (!entry->Live()) continue;
        entry->elapsed += delta;
        if (entry->elapsed < 0) continue;
        if (entry->repeat && entry->seconds > 0) {
            entry->elapsed = std::fmod(entry->elapsed, entry->seconds);
            entry->apply(static_cast<float>(entry->elapsed / entry->seconds));
        } else if (entry->elapsed + kTweenSlack >= entry->seconds) {
            entry->apply(1.f);
            if (entry->Live()) {
                entry->ended = true;
                if (entry->onDone) entry->onDone();
            }
        } else {
            entry->apply(static_cast<float>(entry->elapsed / entry->seconds));
        }
    }
    std::erase_if(tweens_, [](const auto& entry) { return !entry->Live(); });
    stepping_ = false;
}

void Tweens::KillAll(const Owner& owner) {
    const auto lifetime = owner.lifetime();
    for (auto& entry : tweens_) {
        if (SameTweenOwner(entry->owner, lifetime)) entry->ended = true;
    }
}

bool Tweens::OnlyRepeating() const {
    return std::none_of(tweens_.begin(), tweens_.end(),
                        [](const auto& entry) { return entry->Live() && !entry->repeat; });
}

bool Tweens::Active() const {
    return std::any_of(tweens_.begin(), tweens_.end(),
                       [](const auto& entry) { return entry->Live(); });
}

}  // namespace engine
