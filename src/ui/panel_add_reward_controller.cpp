#include "ui/panel_add_reward_controller.h"

#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "storage/boosters.h"
#include "ui/panel_art.h"

namespace ui {

PanelAddRewardController::PanelAddRewardController(PanelArt& art, engine::Node& canvas,
                                                   engine::Tweens& tweens)
    : tweens_(tweens) {
    for (const zunder::Booster& booster : zunder::kBoosters)
        boosterSprites.push_back(art.Picture(booster.icon));
    engine::Node& root = art.FullScreenPanel(canvas, "panelAddReward");
    panel = root;
    art.Dim(root);
    engine::Node& box =
        art.Card(root, "Card", "UI/panel_medium", {600, 620}, engine::TextId("MORE BOOSTERS"));
    card = box;
    const ShellSceneData& data = art.data();

    art.Picture(box, "Glow", "UI/glow", {0, 120}, {230, 230}).image()->SetRaycastTarget(false);
    imgBoosterIcon = art.Picture(box, "imgBoosterIcon", "UI/ic_hint", {0, 120}, {140, 140});
    imgBoosterIcon->image()->SetRaycastTarget(false);
    engine::Node& badge = art.Picture(box, "NumberBadge", "UI/badge", {92, 62}, {96, 70});
    badge.image()->SetRaycastTarget(false);
    lbNumber = art.Text(badge, "lbNumber", {0, 2}, {90, 60}, "+2", 40, data.caption);
    lbNumber->label()->SetOutline(PanelArt::ToneOf("UI/badge"));
    lbInfo = art.Text(box, "lbInfo", {0, -22}, {520, 60}, "", 36, data.text);
    buttonWatchVideo = art.Button(box, "buttonWatchVideo", "UI/btn_video", {0, -150}, {420, 110},
                                  engine::TextId("GET 2 FREE"), {}, 40);
    // The video button's picture carries its own clapper on the left.
    if (engine::Node* text = buttonWatchVideo->Find("Text"))
        text->rect()->SetAnchoredPosition({40, 4});
    btnClose =
        art.RoundButton(box, "btnClose", "UI/btn_round_orange", "UI/ic_close", {270, 280}, 96);
    // Escape closes the dialog as this button does.
    btnClose->button()->SetCancel(true);
}

void PanelAddRewardController::ShowAddRewardDialog(int rewardKind, int number) {
    if (const zunder::Booster* booster = zunder::FindBooster(rewardKind)) {
        const auto i = static_cast<size_t>(booster - zunder::kBoosters.data());
        imgBoosterIcon->image()->SetTexture(boosterSprites[i]);
        lbInfo->label()->SetText(std::string(booster->helpText));
    }
    lbNumber->label()->SetText("+" + std::to_string(number));
    engine::Node& box = *card;
    box.SetLocalScale({0, 0, 1});
    panel->SetActive(true);
    grow_.Kill();
    engine::NodeRef boxRef(box);
    grow_ = tweens_.Float(*this, 0, 1, GROW_SECONDS, engine::Ease::OutBack, [boxRef](float s) {
        if (engine::Node* node = boxRef.get()) node->SetLocalScale({s, s, 1});
    });
}

void PanelAddRewardController::Hide() {
    grow_.Kill();
    if (panel) panel->SetActive(false);
}

bool PanelAddRewardController::IsShown() const {
    return panel && panel->activeSelf();
}

}  // namespace ui
