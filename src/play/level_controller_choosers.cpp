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
    ui::PanelArt& art = shell_.art();
    engine::Node& canvas = context.tree().canvas();
    const auto toast = [this](std::string message, double delay) {
        ShowToast(std::move(message), delay);
    };
    panelBackground = std::make_unique<PanelBackgroundController>(
        art, canvas,
        PanelBackgroundController::Services{
            context.tweens(), [this] { feedback_.ButtonClicked(); }, toast,
            [](const BackgroundDataList& list) { BackgroundDataList::Save(list); }, ads},
        kBackgroundSlideSeconds);
    panelMusicSelection = std::make_unique<PanelMusicSelectionController>(
        art, canvas,
        PanelMusicSelectionController::Services{
            context.scheduler(), context.tweens(), context.http(), context.keyValueStore(), sound,
            [this] { feedback_.ButtonClicked(); }, toast,
            [this] { return gameSettings && gameSettings->musicEnable; },
            [this] { OnButtonCloseMusicSelection(); }});
    // Messages from the choosers show over them.
    shell_.toastParent().SetAsLastSibling();
}

void LevelController::OnButtonBackgroundSelectionClicked() {
    feedback_.ButtonClicked();
    if (!panelBackground) return;
    panelBackground->onHidden = CoverSettings();
    panelBackground->PlaceBelowScreen();
    OpenBackgroundList();
}

std::function<void()> LevelController::CoverSettings() {
    if (!shell_.settingsPanel().IsShown()) return {};
    shell_.settingsPanel().Hide();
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
    feedback_.ButtonClicked();
    if (!panelMusicSelection) return;
    shell_.settingsPanel().Hide();
    panelMusicSelection->Show();
}

void LevelController::OnButtonImageSetsClicked() {
    feedback_.ButtonClicked();
    ui::PanelImageSetController& sets = shell_.imageSets();
    sets.onHidden = CoverSettings();
    sets.ShowImageSets(texturePackDataList, -1, {});
}

void LevelController::OnButtonCloseMusicSelection() {
    if (!gameSettings) return;
    shell_.settingsPanel().Show();
    shell_.settingsPanel().ShowSettingsPanel(*gameSettings);
}

}  // namespace zunder
