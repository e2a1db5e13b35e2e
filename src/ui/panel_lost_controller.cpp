#include "ui/panel_lost_controller.h"

#include <algorithm>

#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/ui/elements.h"
#include "services/ads/ad_config.h"
#include "services/ads/ad_manager.h"
#include "ui/layout_builder.h"
#include "ui/panel_art.h"
#include "ui/panel_motion.h"

namespace ui {

PanelLostController::PanelLostController(PanelArt& art, engine::Node& canvas,
                                         engine::Tweens& tweens)
    : art_(art), tweens_(tweens) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelLosed");
    panel = root;
    art.Dim(root);
    // The card and what stands on it are data (assets/scene/layout/lost.json).
    const LayoutSet layouts = LayoutSet::Load("lost");
    LayoutBuilder builder(art);
    engine::Node& box = builder.Build(root, layouts, "Card");
    card = box;
    using Need = LayoutBuilder::Need;
    const auto find = [&box](const char* name, Need need) {
        return LayoutBuilder::Require(box, name, "lost", need);
    };
    lbTitle = find("lbTitle", Need::Label);
    imgThumb = find("imgThumb", Need::Image);
    lbPromo = find("lbPromo", Need::Label);
    btnViewAd = find("btnViewAd", Need::Button);
    btnReplay = find("btnReplay", Need::Button);
    btnHome = find("btnHome", Need::Button);
    // Escape closes the panel as this button does.
    btnHome->button()->SetCancel(true);
}

void PanelLostController::FitWidth(engine::Node& label) {
    // As wide as the text, but no wider than the card less its frame: a longer language's
    // line then shrinks into the box instead of running over the card's edges.
    engine::RectTransform& rect = *label.rect();
    const float widest = card->rect()->sizeDelta().x - 2 * kTextMargin;
    rect.SetSizeDelta(
        {std::min(art_.TextWidth(label.label()->text(), label.label()->fontSize()), widest),
         rect.sizeDelta().y});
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
