#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "play/level_controller.h"
#include "storage/game_settings.h"
#include "ui/shell_panels.h"

// The game controller's side of the background and music choosers.
namespace zunder {

namespace {
constexpr double kBackgroundSlideSeconds = 0.35;
}  // namespace

void LevelController::BuildChoosers() {
    if (!shellPanels) return;
    ui::PanelArt& art = shellPanels->art();
    engine::Node& canvas = context.tree().canvas();
    const auto toast = [this](std::string message, double delay) {
        ShowToast(std::move(message), delay);
    };
    panelBackground = std::make_unique<PanelBackgroundController>(
        art, canvas,
        PanelBackgroundController::Services{
            context.tweens(), [this] { OnDefaultButtonClicked(); }, toast,
            [](const BackgroundDataList& list) { BackgroundDataList::Save(list); }, ads},
        kBackgroundSlideSeconds);
    panelMusicSelection = std::make_unique<PanelMusicSelectionController>(
        art, canvas,
        PanelMusicSelectionController::Services{
            context.scheduler(), context.tweens(), context.http(), context.keyValueStore(), sound,
            [this] { OnDefaultButtonClicked(); }, toast,
            [this] { return gameSettings && gameSettings->musicEnable; },
            [this] { OnButtonCloseMusicSelection(); }});
    // Messages from the choosers show over them.
    shellPanels->toastParent().SetAsLastSibling();
}

void LevelController::OnButtonBackgroundSelectionClicked() {
    OnDefaultButtonClicked();
    if (!panelBackground) return;
    panelBackground->onHidden = CoverSettings();
    panelBackground->PlaceBelowScreen();
    OpenBackgroundList();
}

std::function<void()> LevelController::CoverSettings() {
    if (!shellPanels || !shellPanels->settingsPanel().IsShown()) return {};
    shellPanels->settingsPanel().Hide();
    return [this] { OnButtonCloseMusicSelection(); };
}

void LevelController::OpenBackgroundList() {
    if (!panelBackground) return;
    panelBackground->ShowBackgroundList(
        backgroundDataList, [this](BackgroundItem* item) { OnBackgroundSelected(item); });
}

void LevelController::OnBackgroundSelected(BackgroundItem* item) {
    if (!item || !item->backgroundData) return;
    item->backgroundData->Selected = true;
    BackgroundDataList::Save(backgroundDataList);
    SetBackgroundImage();
}

void LevelController::OnButtonMusicSelectionClick() {
    OnDefaultButtonClicked();
    if (!panelMusicSelection || !shellPanels) return;
    shellPanels->settingsPanel().Hide();
    panelMusicSelection->Show();
}

void LevelController::OnButtonImageSetsClicked() {
    OnDefaultButtonClicked();
    if (!shellPanels) return;
    ui::PanelImageSetController& sets = shellPanels->imageSets();
    sets.onHidden = CoverSettings();
    sets.ShowImageSets(texturePackDataList, -1, {});
}

void LevelController::OnButtonCloseMusicSelection() {
    if (!shellPanels || !gameSettings) return;
    shellPanels->settingsPanel().Show();
    shellPanels->settingsPanel().ShowSettingsPanel(*gameSettings);
}

}  // namespace zunder
