#include "ui/panel_lost_controller.h"

#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_manager.h"
#include "ui/panel_art.h"
#include "ui/panel_motion.h"

namespace ui {

PanelLostController::PanelLostController(PanelArt& art, engine::Node& canvas,
                                         engine::Tweens& tweens)
    : art_(art), tweens_(tweens) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelLosed");
    panel = root;
    art.Dim(root);
    engine::Node& box =
        art.Card(root, "Card", "UI/panel_medium", {636, 700}, engine::TextId("LEVEL LOST"));
    card = box;
    const ShellSceneData& data = art.data();

    lbTitle = art.Text(box, "lbTitle", {0, 232}, {300, 80}, "", 64, data.title);
    engine::Node& glow = art.Picture(box, "Glow", "UI/glow", {0, 100}, {200, 200});
    glow.image()->SetRaycastTarget(false);
    imgThumb = art.Picture(box, "imgThumb", LOSE_TIME_THUMB, {0, 100}, {132, 132});
    imgThumb->image()->SetRaycastTarget(false);
    lbPromo = art.Text(box, "lbPromo", {0, -22}, {300, 50}, "", 32, data.text);
    btnViewAd = art.Button(box, "btnViewAd", "UI/btn_video", {0, -122}, {420, 110},
                           engine::TextId("CONTINUE"), {}, 42);
    // The video button's picture carries its own clapper on the left.
    if (engine::Node* text = btnViewAd->Find("Text")) text->rect()->SetAnchoredPosition({40, 4});
    btnReplay = art.Button(box, "btnReplay", "UI/btn_orange", {-140, -258}, {256, 96},
                           engine::TextId("REPLAY"), "UI/ic_replay", 36);
    btnHome = art.Button(box, "btnHome", "UI/btn_blue", {140, -258}, {256, 96},
                         engine::TextId("HOME"), "UI/ic_home", 36);
    // Escape closes the panel as this button does.
    btnHome->button()->SetCancel(true);
}

void PanelLostController::FitWidth(engine::Node& label) {
    engine::RectTransform& rect = *label.rect();
    rect.SetSizeDelta(
        {art_.TextWidth(label.label()->text(), label.label()->fontSize()), rect.sizeDelta().y});
}

void PanelLostController::ShowLostPanel(int mode) {
    panelMode = mode;
    const bool time = mode == PANEL_MODE_LOSED_TIME;
    lbTitle->label()->SetText(time ? LOSE_TIME_TITLE : LOSE_BOMB_TITLE);
    lbPromo->label()->SetText(time ? LOSE_TIME_PROMO : LOSE_BOMB_PROMO);
    imgThumb->image()->SetTexture(art_.Picture(time ? LOSE_TIME_THUMB : LOSE_BOMB_THUMB));
    FitWidth(*lbTitle);
    FitWidth(*lbPromo);
    // A bomb that goes off over the time-up panel only changes what it says.
    if (IsShown()) return;
    panel->SetActive(true);
    PopIn(tweens_, *card);
}

void PanelLostController::Hide() {
    panel->SetActive(false);
}

bool PanelLostController::IsShown() const {
    return panel && panel->activeSelf();
}

void PanelLostController::OnButtonViewAdRewardClicked(const Continue& offer) {
    const auto entry = offer.ads ? offer.ads->AdAvailable(services::ADKIND_REWARD) : std::nullopt;
    if (!entry) {
        if (offer.showToast) offer.showToast(AD_NOT_AVAILABLE, 1.0);
        return;
    }
    auto handler = PanelMode() == PANEL_MODE_LOSED_TIME ? offer.RewardExtras100Seconds
                                                        : offer.RewardRemoveBomb;
    offer.ads->ShowRewardAd(*entry, [handler](bool earned) {
        if (handler) handler(earned);
    });
}

}  // namespace ui
