#include "ui/panel_home_controller.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/ui/elements.h"
#include "ui/panel_art.h"
#include "ui/time_mode_notice.h"

namespace ui {

namespace {

constexpr std::array<std::string_view, 5> kTitleTiles = {"Tiles/fruit/apple", "Tiles/animals/bee",
                                                         "Tiles/fruit/banana", "Tiles/animals/bee",
                                                         "Tiles/fruit/apple"};

}  // namespace

PanelHomeController::PanelHomeController(PanelArt& art, engine::Node& canvas,
                                         engine::KeyValueStore& store)
    : store_(store) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelHome");
    panel = root;
    engine::Node& dim = art.Dim(root);
    dim.image()->SetColor({0.03f, 0.04f, 0.09f, 0.38f});

    // A row of tiles over the title: two twins already joined, as the game plays.
    for (std::size_t i = 0; i < kTitleTiles.size(); ++i) {
        const float x = (static_cast<float>(i) - 2) * 118;
        engine::Node& face = art.Picture(root, "Tile", "UI/tile_face", {x, 440}, {108, 120});
        face.image()->SetRaycastTarget(false);
        art.Picture(face, "Picture", kTitleTiles[i], {0, 4}, {84, 84})
            .image()
            ->SetRaycastTarget(false);
    }
    const ShellSceneData& data = art.data();
    art.Text(root, "TitleShadow", {5, 271}, {680, 150}, "ZUNDER", 132, {0.1f, 0.06f, 0.04f, 0.55f});
    // The home texts stand on whichever background the player chose: a dark rim keeps
    // them readable on a pale one.
    const engine::Color rim = PanelArt::ToneOf("");
    art.Text(root, "Title", {0, 278}, {680, 150}, "ZUNDER", 132, data.homeTitle)
        .label()
        ->SetOutline(rim);
    art.Text(root, "Tagline", {0, 176}, {640, 50},
             engine::TextId("Join twin tiles with up to three lines"), 32, data.homeTitle)
        .label()
        ->SetOutline(rim);

    lbLevel = art.Text(root, "lbLevel", {0, 114}, {400, 56}, "", 44, data.homeTitle);
    lbLevel->label()->SetText(engine::TextId("Level {0}"), {"1"});
    lbLevel->label()->SetOutline(rim);
    btnPlayPause = art.Button(root, "btnPlayPause", "UI/btn_green", {0, 0}, {460, 150},
                              engine::TextId("PLAY"), "UI/ic_play", 60);
    btnReplay = art.Button(root, "btnReplay", "UI/btn_orange", {0, -180}, {420, 120},
                           engine::TextId("REPLAY"), "UI/ic_replay", 46);
    btnSettings = art.RoundButton(root, "btnSettings", "UI/btn_round_blue", "UI/ic_settings",
                                  {-96, -350}, 128);
    btnHelp = art.RoundButton(root, "btnHelp", "UI/btn_round_cream", "UI/ic_help", {96, -350}, 128);
    btnDaily =
        art.RoundButton(root, "btnDaily", "UI/btn_round_green", "UI/ic_daily", {-264, -350}, 128);
    btnLuckySpin = art.RoundButton(root, "btnLuckySpin", "UI/btn_round_orange", "UI/ic_spin",
                                   {264, -350}, 128);

    engine::Node& marker =
        art.Picture(*btnSettings, "NotifyTimerMode", "UI/badge", {46, 46}, {48, 48});
    marker.image()->SetRaycastTarget(false);
    art.Text(marker, "Text", {0, 2}, {40, 40}, "!", 34, data.caption)
        .label()
        ->SetOutline(PanelArt::ToneOf("UI/badge"));
    NotifyTimerMode = marker;

    engine::Node& gift = art.Picture(*btnDaily, "NotifyDaily", "UI/badge", {46, 46}, {48, 48});
    gift.image()->SetRaycastTarget(false);
    art.Text(gift, "Text", {0, 2}, {40, 40}, "!", 34, data.caption)
        .label()
        ->SetOutline(PanelArt::ToneOf("UI/badge"));
    gift.SetActive(false);
    NotifyDaily = gift;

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
    if (NotifyTimerMode) NotifyTimerMode->SetActive(TimeModeNotice::Visible(store_));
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
