#include "ui/panel_home_controller.h"

#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/ui/elements.h"
#include "ui/layout_builder.h"
#include "ui/panel_art.h"
#include "ui/time_mode_notice.h"

namespace ui {

PanelHomeController::PanelHomeController(PanelArt& art, engine::Node& canvas,
                                         engine::KeyValueStore& store)
    : store_(store) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelHome");
    panel = root;
    // What stands on the panel is data (assets/scene/layout/home.json).
    const LayoutSet layouts = LayoutSet::Load("home");
    LayoutBuilder builder(art);
    if (const LayoutElement* layout = layouts.Find("panelHome"))
        builder.BuildChildren(root, *layout);
    // A layout that lacks an element still gives the controller one, unseen.
    const auto find = [&root](const char* path, bool button) {
        engine::Node* node = root.Find(path);
        if (!node) {
            engine::Log::Write(std::string("the home layout has no ") + path);
            node = &engine::AddElement(root, path, {}, {});
            if (button) node->AddButton();
        }
        return engine::NodeRef(*node);
    };
    lbLevel = find("lbLevel", false);
    if (!lbLevel->label()) lbLevel->AddLabel();
    lbLevel->label()->SetText(engine::TextId("Level {0}"), {"1"});
    btnPlayPause = find("btnPlayPause", true);
    btnReplay = find("btnReplay", true);
    btnSettings = find("btnSettings", true);
    btnHelp = find("btnHelp", true);
    btnDaily = find("btnDaily", true);
    btnLuckySpin = find("btnLuckySpin", true);
    NotifyTimerMode = find("btnSettings/NotifyTimerMode", false);
    NotifyDaily = find("btnDaily/NotifyDaily", false);

    AdjustDisplayOfNotifyTimeMode();
    LoadFreshHomeScreen();
}

void PanelHomeController::LoadFreshHomeScreen() {
    if (btnReplay) btnReplay->SetActive(false);
}

void PanelHomeController::LoadPauseHomeScreen() {
    if (btnReplay) btnReplay->SetActive(true);
}

void PanelHomeController::AdjustDisplayOfNotifyTimeMode() {
    if (NotifyTimerMode) NotifyTimerMode->SetActive(TimeModeNotice::BadgeVisible(store_));
}

void PanelHomeController::Show() {
    if (nextLevel) {
        shownLevel_ = nextLevel();
        lbLevel->label()->SetText(engine::TextId("Level {0}"), {std::to_string(shownLevel_ + 1)});
    }
    if (panel) panel->SetActive(true);
}

void PanelHomeController::Hide() {
    if (panel) panel->SetActive(false);
}

bool PanelHomeController::IsShown() const {
    return panel && panel->activeSelf();
}

void PanelHomeController::Update() {
    const bool shown = IsShown();
    if (NotifyDaily && shown) NotifyDaily->SetActive(dailyDue && dailyDue());
    if (shown && !seenShown_ && onShown) onShown();
    seenShown_ = shown;
}

}  // namespace ui
