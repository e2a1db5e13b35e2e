/*
 * Builds the background and music choosers and handles the moves between them, the picture-set
 * chooser and the settings panel. BuildChoosers has to run before the background and music click
 * handlers, which dereference the choosers it creates. A background choice is marked and saved in
 * the shared catalogue before the board shows it. Closing a chooser leads back to settings, which
 * are filled again from the current values.
 */
#include "customise/sound_manager.h"
#include "engine/app/context.h"
#include "engine/scene/node.h"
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
    engine::Node& canvas = context_.tree().canvas();
    const auto toast = [this](std::string message, double delay) {
        ShowToast(std::move(message), delay);
    };
    backgroundChooser_ = std::make_unique<PanelBackgroundController>(
        art, canvas,
        PanelBackgroundController::Services{
            context_.tweens(), [this] { feedback_.ButtonClicked(); }, toast,
            [](const BackgroundDataList& list) { BackgroundDataList::Save(list); }, ads_},
        kBackgroundSlideSeconds);
    musicChooser_ = std::make_unique<PanelMusicSelectionController>(
        art, canvas,
        PanelMusicSelectionController::Services{
            context_.scheduler(), context_.tweens(), context_.http(), context_.keyValueStore(),
            sound_, [this] { feedback_.ButtonClicked(); }, toast,
            [this] { return settings_.musicEnable; }, [this] { OnButtonCloseMusicSelection(); }});
    // Messages from the choosers show over them.
    shell_.toastParent().SetAsLastSibling();
}

void LevelController::OnButtonBackgroundSelectionClicked() {
    feedback_.ButtonClicked();
    // Set anew on each opening, so an empty call from CoverSettings also replaces one left by an
    // earlier opening.
    backgroundChooser_->onHidden = CoverSettings();
    backgroundChooser_->PlaceBelowScreen();
    OpenBackgroundList();
}

// Returns an empty call when settings are not showing, so a chooser opened from elsewhere does not
// bring them up on closing.
std::function<void()> LevelController::CoverSettings() {
    if (!shell_.settingsPanel().IsShown()) return {};
    shell_.settingsPanel().Hide();
    return [this] { OnButtonCloseMusicSelection(); };
}

void LevelController::OpenBackgroundList() {
    backgroundChooser_->ShowBackgroundList(
        backgrounds_, [this](BackgroundItem* item) { OnBackgroundSelected(item); });
}

void LevelController::OnBackgroundSelected(BackgroundItem* item) {
    if (!item || !item->backgroundData) return;
    item->backgroundData->Selected = true;
    BackgroundDataList::Save(backgrounds_);
    SetBackgroundImage();
}

// The way back was fixed in BuildChoosers, so unlike the other choosers this one returns to
// settings wherever it was opened.
void LevelController::OnButtonMusicSelectionClick() {
    feedback_.ButtonClicked();
    shell_.settingsPanel().Hide();
    musicChooser_->Show();
}

void LevelController::OnButtonImageSetsClicked() {
    feedback_.ButtonClicked();
    ui::PanelImageSetController& sets = shell_.imageSets();
    sets.onHidden = CoverSettings();
    sets.ShowImageSets(texturePacks_, -1, {});
}

// Also serves as the return path for the background and picture-set choosers, through
// CoverSettings.
void LevelController::OnButtonCloseMusicSelection() {
    shell_.settingsPanel().Show();
    shell_.settingsPanel().ShowSettingsPanel(settings_);
}

}  // namespace zunder
