#include "ui/panel_settings_controller.h"

#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/storage/key_value_store.h"
#include "engine/text/translation.h"
#include "storage/game_settings.h"
#include "ui/panel_art.h"
#include "ui/panel_home_controller.h"
#include "ui/panel_motion.h"
#include "ui/time_mode_notice.h"

namespace ui {

namespace {

// One row of the card: icon, name (with a smaller note under it, if any), and the
// switch on the right.
engine::NodeRef AddSwitchRow(PanelArt& art, engine::Node& card, std::string name, float y,
                             std::string_view icon, std::string text, std::string note = {}) {
    art.Picture(card, name + "Icon", icon, {-236, y}, {76, 76}).image()->SetRaycastTarget(false);
    if (note.empty()) {
        art.Text(card, name + "Label", {-50, y}, {280, 70}, std::move(text), 40, art.data().text,
                 engine::TextAlign::Left);
    } else {
        art.Text(card, name + "Label", {-50, y + 14}, {280, 48}, std::move(text), 40,
                 art.data().text, engine::TextAlign::Left);
        art.Text(card, name + "Note", {-50, y - 24}, {280, 32}, std::move(note), 24,
                 art.data().text, engine::TextAlign::Left);
    }
    engine::Node& button =
        art.Picture(card, std::move(name), "UI/ControlEnable", {206, y}, {132, 70});
    button.AddButton();
    return button;
}

std::string LanguageName(std::string_view code) {
    for (const engine::LanguageInfo& l : engine::ShippedLanguages())
        if (code == l.code) return l.native;
    return std::string(code);
}

}  // namespace

PanelSettingsController::PanelSettingsController(PanelArt& art, engine::Node& canvas,
                                                 engine::Tweens& tweens,
                                                 engine::KeyValueStore& store,
                                                 PanelHomeController& home, bool deviceVibrates)
    : tweens_(tweens), store_(store), home_(home) {
    buttonEnable = art.Picture("UI/ControlEnable");
    buttonDisable = art.Picture("UI/ControlDisable");

    engine::Node& root = art.FullScreenPanel(canvas, "panelSettings");
    panel = root;
    art.Dim(root);
    engine::Node& box =
        art.Card(root, "Card", "UI/panel_large", {656, 1010}, engine::TextId("SETTINGS"));
    card = box;

    // The language, above the switches: its own name on a button that moves to the next,
    // kept clear of the close button on the card's corner, focus frame included.
    art.Text(box, "languageLabel", {-120, 392}, {300, 60}, engine::TextId("Language"), 40,
             art.data().text, engine::TextAlign::Left);
    btnLanguage = art.Button(box, "btnLanguage", "UI/btn_blue", {118, 392}, {250, 68},
                             LanguageName(engine::CurrentLanguage()), {}, 30);

    btnEnableSound =
        AddSwitchRow(art, box, "btnEnableSound", 300, "UI/ic_sound", engine::TextId("Sound"));
    btnEnableMusic =
        AddSwitchRow(art, box, "btnEnableMusic", 190, "UI/ic_music", engine::TextId("Music"));
    btnEnableTimeMode =
        AddSwitchRow(art, box, "btnEnableTimeMode", 80, "UI/ic_timer", engine::TextId("Time mode"));
    btnEnableVibra = AddSwitchRow(art, box, "btnEnableVibra", -30, "UI/ic_vibration",
                                  engine::TextId("Vibration"),
                                  deviceVibrates ? "" : engine::TextId("Rumbles a gamepad"));

    engine::Node& marker = art.Picture(box, "NotifyTimerMode", "UI/badge", {98, 112}, {78, 40});
    marker.image()->SetRaycastTarget(false);
    art.Text(marker, "Text", {0, 1}, {70, 34}, engine::TextId("NEW"), 24, art.data().caption)
        .label()
        ->SetOutline(PanelArt::ToneOf("UI/badge"));
    NotifyTimerMode = marker;

    art.Picture(box, "Divider", "UI/progress_bg", {0, -102}, {540, 6})
        .image()
        ->SetRaycastTarget(false);
    btnRate = art.Button(box, "btnRate", "UI/btn_blue", {-142, -190}, {264, 96},
                         engine::TextId("RATE"), "UI/ic_rate", 38);
    btnHelp = art.Button(box, "btnHelp", "UI/btn_orange", {142, -190}, {264, 96},
                         engine::TextId("HELP"), "UI/ic_help", 38);
    btnImageSets = art.Button(box, "btnImageSets", "UI/btn_green", {-142, -306}, {264, 96},
                              engine::TextId("TILES"), "UI/ic_image_sets", 38);
    // The longest caption of the grid: a size that leaves it room beside its icon.
    btnContactUs = art.Button(box, "btnContactUs", "UI/btn_blue", {142, -306}, {264, 96},
                              engine::TextId("CONTACT"), "UI/ic_mail", 31);
    // The two choosers, under the other buttons.
    btnMusicSelection = art.Button(box, "btnMusicSelection", "UI/btn_orange", {-142, -422},
                                   {264, 96}, engine::TextId("MUSIC"), "UI/ic_music", 38);
    btnBackgroundSelection = art.Button(box, "btnBackgroundSelection", "UI/btn_green", {142, -422},
                                        {264, 96}, engine::TextId("SCENE"), "UI/ic_background", 38);
    btnClose =
        art.RoundButton(box, "btnClose", "UI/btn_round_orange", "UI/ic_close", {296, 475}, 96);
    // Escape closes the panel as this button does.
    btnClose->button()->SetCancel(true);

    AdjustDisplayOfNotifyTimeMode();
}

void PanelSettingsController::ChooseNextLanguage() {
    const auto languages = engine::ShippedLanguages();
    std::size_t next = 0;
    for (std::size_t i = 0; i < languages.size(); ++i)
        if (engine::CurrentLanguage() == languages[i].code) next = (i + 1) % languages.size();
    ChooseLanguage(languages[next].code);
}

void PanelSettingsController::ChooseLanguage(std::string_view code) {
    // Every label shows the new language from its next frame on.
    engine::SetLanguage(code);
    store_.SetString(engine::kLanguageKey, engine::CurrentLanguage());
    if (engine::Node* text = btnLanguage ? btnLanguage->Find("Text") : nullptr)
        text->label()->SetText(LanguageName(engine::CurrentLanguage()));
}

void PanelSettingsController::SetSwitch(const engine::NodeRef& button, bool on) {
    if (button) button->image()->SetTexture(on ? buttonEnable : buttonDisable);
}

void PanelSettingsController::ShowSettingsPanel(const zunder::GameSettings& settings) {
    UpdateSoundSetting(settings.soundEnable);
    UpdateMusicSettings(settings.musicEnable);
    SetSwitch(btnEnableTimeMode, settings.timeMode);
    UpdateVibraSettings(settings.vibraEnable);
}

void PanelSettingsController::UpdateSoundSetting(bool on) {
    SetSwitch(btnEnableSound, on);
}

void PanelSettingsController::UpdateMusicSettings(bool on) {
    SetSwitch(btnEnableMusic, on);
}

void PanelSettingsController::UpdateVibraSettings(bool on) {
    SetSwitch(btnEnableVibra, on);
}

void PanelSettingsController::UpdateTimeModeSettings(bool on) {
    SetSwitch(btnEnableTimeMode, on);
    if (NotifyTimerMode && NotifyTimerMode->activeSelf()) {
        TimeModeNotice::Dismiss(store_);
        AdjustDisplayOfNotifyTimeMode();
    }
    home_.AdjustDisplayOfNotifyTimeMode();
}

void PanelSettingsController::AdjustDisplayOfNotifyTimeMode() {
    if (NotifyTimerMode) NotifyTimerMode->SetActive(TimeModeNotice::Visible(store_));
}

void PanelSettingsController::Show() {
    if (IsShown()) return;
    panel->SetActive(true);
    PopIn(tweens_, *card);
}

void PanelSettingsController::Hide() {
    if (panel) panel->SetActive(false);
}

bool PanelSettingsController::IsShown() const {
    return panel && panel->activeSelf();
}

}  // namespace ui
