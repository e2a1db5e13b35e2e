#pragma once

#include <memory>
#include <string_view>

#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"

namespace engine {
class Node;
class KeyValueStore;
class Tweens;
}  // namespace engine

namespace zunder {
class GameSettings;
}

namespace ui {

class PanelArt;
class PanelHomeController;

// The settings panel: four switches (sound, music, time mode, vibration), and the rate,
// help and contact buttons. Each switch shows the "on" or "off" picture of its field. On
// a device with no motor of its own (a desktop), the vibration switch says that it
// rumbles a gamepad.
class PanelSettingsController {
  public:
    PanelSettingsController(PanelArt& art, engine::Node& canvas, engine::Tweens& tweens,
                            engine::KeyValueStore& store, PanelHomeController& home,
                            bool deviceVibrates = true);

    // Every switch shows its field of the record.
    void ShowSettingsPanel(const zunder::GameSettings& settings);
    void UpdateSoundSetting(bool on);
    void UpdateMusicSettings(bool on);
    void UpdateVibraSettings(bool on);
    // Also retires the time-mode notice on both panels the first time it is operated.
    void UpdateTimeModeSettings(bool on);
    void AdjustDisplayOfNotifyTimeMode();
    // The language button: the next shipped language, or a given one; stored at once.
    void ChooseNextLanguage();
    void ChooseLanguage(std::string_view code);

    void Show();
    void Hide();
    bool IsShown() const;

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef btnEnableSound;
    engine::NodeRef btnEnableMusic;
    engine::NodeRef btnEnableTimeMode;
    engine::NodeRef btnEnableVibra;
    engine::NodeRef btnLanguage;
    engine::NodeRef btnRate;
    engine::NodeRef btnHelp;
    engine::NodeRef btnContactUs;
    // The entry to the picture-set chooser.
    engine::NodeRef btnImageSets;
    // The entries to the music and background choosers.
    engine::NodeRef btnMusicSelection;
    engine::NodeRef btnBackgroundSelection;
    engine::NodeRef btnClose;
    engine::NodeRef NotifyTimerMode;
    std::shared_ptr<engine::Texture> buttonEnable;
    std::shared_ptr<engine::Texture> buttonDisable;

  private:
    void SetSwitch(const engine::NodeRef& button, bool on);

    engine::Tweens& tweens_;
    engine::KeyValueStore& store_;
    PanelHomeController& home_;
};

}  // namespace ui
