#include "play/panel_grand_finished_controller.h"

#include <string>

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/text/translation.h"
#include "ui/panel_art.h"

namespace zunder {

PanelGrandFinishedController::PanelGrandFinishedController(ui::PanelArt& art, engine::Node& canvas,
                                                           engine::Tweens& tweens)
    : tweens_(tweens) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelGrandFinished");
    panel = root;
    art.Dim(root);
    engine::Node& box =
        art.Card(root, "Card", "UI/panel_medium", {636, 700}, engine::TextId("WELL DONE!"));
    card = box;
    const ui::ShellSceneData& data = art.data();
    art.Picture(box, "Glow", "UI/glow", {0, 120}, {340, 340}).image()->SetRaycastTarget(false);
    art.Picture(box, "Chest", "UI/chest_open", {0, 120}, {240, 216})
        .image()
        ->SetRaycastTarget(false);
    for (int i = 0; i < 3; ++i) {
        const float x = -120.0f + 120.0f * static_cast<float>(i);
        const float size = i == 1 ? 96.0f : 72.0f;
        art.Picture(box, "Star" + std::to_string(i), "UI/star", {x, i == 1 ? 262.0f : 240.0f},
                    {size * 76 / 72, size})
            .image()
            ->SetRaycastTarget(false);
    }
    art.Text(box, "lbTitle", {0, -40}, {560, 70}, engine::TextId("All levels cleared!"), 48,
             data.title);
    art.Text(box, "lbText", {0, -104}, {560, 50},
             engine::TextId("Play them again from the first one."), 30, data.text);
    btnNext = art.Button(box, "btnGrandNext", "UI/btn_green", {0, -232}, {340, 104},
                         engine::TextId("PLAY AGAIN"), "UI/ic_replay", 36);
}

void PanelGrandFinishedController::Show() {
    card->SetLocalScale({0, 0, 1});
    panel->SetActive(true);
    panel->SetAsLastSibling();
    if (engine::Node* canvas = panel->parent())
        if (engine::Node* toasts = canvas->Find("panelToastParent")) toasts->SetAsLastSibling();
}

void PanelGrandFinishedController::Hide() {
    grow_.Kill();
    panel->SetActive(false);
}

bool PanelGrandFinishedController::IsShown() const {
    return panel && panel->activeSelf();
}

void PanelGrandFinishedController::ShowFinishedDialog() {
    grow_.Kill();
    card->SetLocalScale({0, 0, 1});
    grow_ = engine::TweenScale(tweens_, *card, {1, 1, 1}, GROW_SECONDS, engine::Ease::OutBack);
}

}  // namespace zunder
