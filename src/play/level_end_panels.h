#pragma once

#include <memory>

#include "play/panel_grand_finished_controller.h"
#include "rewards/panel_open_chest_controller.h"
#include "ui/panel_art.h"

namespace engine {
class Context;
}

namespace services {
class AdManager;
}

namespace ui {
class PanelStack;
class ShellPanels;
}  // namespace ui

namespace zunder {

class GameSettings;
class SoundManager;

// The panels that end a won level, in front of the shell's: the star chest and the grand
// finish after the last level.
class LevelEndPanels {
  public:
    LevelEndPanels(ui::PanelArt art, engine::Node& canvas, engine::Tweens& tweens,
                   rewards::PanelOpenChestController::Services chestServices);

    // The panels of a game scene, with the shell's look and toasts.
    static std::unique_ptr<LevelEndPanels> Create(engine::Context& context, ui::ShellPanels& shell,
                                                  GameSettings& settings, SoundManager& sound,
                                                  services::AdManager* ads);

    // Makes the panels known to the stack: "chest" and "grandFinished".
    void AddPanelsTo(ui::PanelStack& stack) const;

    rewards::PanelOpenChestController& chest() { return chest_; }
    const rewards::PanelOpenChestController& chest() const { return chest_; }
    PanelGrandFinishedController& grandFinished() { return grandFinished_; }
    const PanelGrandFinishedController& grandFinished() const { return grandFinished_; }

  private:
    ui::PanelArt art_;
    rewards::PanelOpenChestController chest_;
    PanelGrandFinishedController grandFinished_;
};

}  // namespace zunder
