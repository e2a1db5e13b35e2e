#pragma once

#include <functional>
#include <string>

#include "engine/text/translation.h"

namespace engine {
class Clock;
class KeyValueStore;
class Scheduler;
class Tweens;
}  // namespace engine

namespace zunder {
class GameSettings;
}

namespace rewards {

// What the reward panels work with. The engine's services and the settings record outlive
// the panels; the callbacks are the game's.
struct RewardServices {
    engine::Scheduler& scheduler;
    engine::Tweens& tweens;
    engine::KeyValueStore& store;
    const engine::Clock& clock;
    zunder::GameSettings& settings;
    // Plays a rewarded video and hands its outcome to the handler, on the main thread in a
    // later frame; false at once when no video is ready.
    std::function<bool(std::function<void(bool earned)>)> playRewardedVideo;
    std::function<void(std::string message, double seconds)> showToast;
    // The button-click and the effect sounds; the effects only when sound is on.
    std::function<void()> playButtonClicked;
    std::function<void()> playRewardShown;
    std::function<void()> playNoReward;
    // The booster stock changed: the game refreshes its counters.
    std::function<void()> boostersChanged;
    // Brings the home panel back in front.
    std::function<void()> showHome;
};

// The calling pattern of every video offer: without a video ready the toast says so.
inline constexpr const char* AD_NOT_AVAILABLE = engine::TextId("AD NOT AVAILABLE!!!");
void WatchVideo(const RewardServices& services, std::function<void(bool earned)> handler);

}  // namespace rewards
