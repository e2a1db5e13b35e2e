/*
 * Builds the star chest and grand finish panels on the scene's canvas and registers them with the
 * panel stack. Create gathers what the chest needs from the engine context, the shell, the sound
 * manager and the ads, wraps it in callbacks and hands it to the constructor.
 */
#include "play/level_end_panels.h"

#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/scene/node.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_manager.h"
#include "ui/panel_stack.h"
#include "ui/shell_panels.h"

namespace zunder {

// Both panels are built from art_, so it must stay declared before them: members are initialised
// in declaration order, whatever this list says.
LevelEndPanels::LevelEndPanels(ui::PanelArt art, engine::Node& canvas, engine::Tweens& tweens,
                               rewards::PanelOpenChestController::Services chestServices)
    : art_(std::move(art)),
      chest_(art_, canvas, std::move(chestServices)),
      grandFinished_(art_, canvas, tweens) {
    // Toasts stay in front of every panel.
    if (engine::Node* toasts = canvas.Find("panelToastParent")) toasts->SetAsLastSibling();
}

void LevelEndPanels::AddPanelsTo(ui::PanelStack& stack) const {
    stack.Add("chest", chest_.panel, {});
    stack.Add("grandFinished", grandFinished_.panel, {});
}

std::unique_ptr<LevelEndPanels> LevelEndPanels::Create(engine::Context& context,
                                                       ui::ShellPanels& shell,
                                                       GameSettings& settings, SoundManager& sound,
                                                       services::AdManager* ads) {
    // The chest's callbacks keep the shell and sound manager by address, so both must outlive the
    // panels returned here.
    ui::ShellPanels* toasts = &shell;
    rewards::PanelOpenChestController::Services services{
        context.scheduler(),
        context.tweens(),
        context.keyValueStore(),
        settings,
        [ads](std::function<void(bool)> handler) {
            // The ad manager is passed on as it was given, including null in a run without
            // rewarded videos.
            return services::ShowRewardedVideo(ads, std::move(handler));
        },
        [toasts](std::string message, double seconds) {
            toasts->ShowToast(std::move(message), seconds);
        },
        [&sound] { sound.PlayButtonClicked(); },
        [&sound] { sound.PlayBubblePopping(); }};
    return std::make_unique<LevelEndPanels>(
        ui::PanelArt(context.renderer(), context.resources(), shell.data()),
        context.tree().canvas(), context.tweens(), std::move(services));
}

}  // namespace zunder
