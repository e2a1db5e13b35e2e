#pragma once

#include <functional>

#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class KeyValueStore;
}  // namespace engine

namespace ui {

class PanelArt;

// The home panel: the game's title, Play, and Replay once a level was paused; the
// settings and help buttons, the daily reward and the lucky spin. The button handlers belong to the
// game controller.
class PanelHomeController : public engine::Owner {
  public:
    PanelHomeController(PanelArt& art, engine::Node& canvas, engine::KeyValueStore& store);

    // Reached by leaving a level: nothing to replay.
    void LoadFreshHomeScreen();
    // Reached by pausing a level: Replay deals it again.
    void LoadPauseHomeScreen();
    // The time-mode notice marker follows the stored key.
    void AdjustDisplayOfNotifyTimeMode();

    // Shows the panel with the level its Play deals next.
    void Show();
    void Hide();
    bool IsShown() const;

    // Every frame: the daily marker follows dailyDue, and onShown hears of each time the
    // panel has come in front.
    void Update();
    std::function<void()> onShown;
    // The index of the level Play deals next, asked each time the panel shows.
    std::function<int()> nextLevel;
    // The level index the panel shows ("Level 12" for 11).
    int shownLevel() const { return shownLevel_; }

    engine::NodeRef panel;
    engine::NodeRef btnPlayPause;
    engine::NodeRef btnReplay;
    engine::NodeRef btnSettings;
    engine::NodeRef btnHelp;
    engine::NodeRef btnDaily;
    // The marker on the gift button while a daily reward waits, also one that came due at
    // midnight during the session.
    engine::NodeRef NotifyDaily;
    std::function<bool()> dailyDue;
    engine::NodeRef btnLuckySpin;
    engine::NodeRef NotifyTimerMode;
    engine::NodeRef lbLevel;

  private:
    bool seenShown_ = false;
    engine::KeyValueStore& store_;
    int shownLevel_ = 0;
};

}  // namespace ui
