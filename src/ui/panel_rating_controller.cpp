#include "ui/panel_rating_controller.h"

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/tweens.h"
#include "ui/panel_art.h"

namespace ui {

PanelRatingController::PanelRatingController(PanelArt& art, engine::Node& canvas,
                                             engine::Tweens& tweens, engine::KeyValueStore& store,
                                             std::int32_t showingInterval, double growSeconds)
    : ShowingInterval(showingInterval), growSeconds(growSeconds), tweens_(tweens), store_(store) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelRating");
    panel = root;
    art.Dim(root);
    engine::Node& box =
        art.Card(root, "Card", "UI/panel_medium", {636, 660}, "ENJOYING ZUNDER?", 36);
    card = box;
    const ShellSceneData& data = art.data();
    for (int i = 0; i < 5; ++i) {
        art.Picture(box, "Star", "UI/star", {(static_cast<float>(i) - 2) * 100, 170}, {88, 88})
            .image()
            ->SetRaycastTarget(false);
    }
    art.Text(box, "Line1", {0, 62}, {560, 50}, "Thank you for playing!", 38, data.title);
    art.Text(box, "Line2", {0, 8}, {560, 46}, "A few stars in the store help", 32, data.text);
    art.Text(box, "Line3", {0, -34}, {560, 46}, "other players find the game.", 32, data.text);
    btnOk = art.Button(box, "btnOk", "UI/btn_green", {0, -140}, {400, 104}, "RATE NOW",
                       "UI/ic_rate", 42);
    btnLater = art.Button(box, "btnLater", "UI/btn_grey", {0, -258}, {300, 84}, "LATER", {}, 36);
    btnClose =
        art.RoundButton(box, "btnClose", "UI/btn_round_orange", "UI/ic_close", {292, 286}, 96);
    // Escape closes the panel as this button does.
    btnClose->button()->SetCancel(true);
}

bool PanelRatingController::WillShowRatingDialog(int currentLevel) const {
    if (store_.GetInt(RATING_SHOWED, 0) == 1) return false;
    return currentLevel - store_.GetInt(LAST_LEVEL_RATING_SHOWED, 0) >= ShowingInterval;
}

void PanelRatingController::ShowRatingDialog(int currentLevel) {
    store_.SetInt(LAST_LEVEL_RATING_SHOWED, currentLevel);
    grow_ = engine::TweenScale(tweens_, *card, {1, 1, 1}, growSeconds, engine::Ease::OutBack);
}

void PanelRatingController::updateRatingShow(int, bool rated) {
    if (rated) store_.SetInt(RATING_SHOWED, 1);
}

void PanelRatingController::Show() {
    card->SetLocalScale({0, 0, 1});
    panel->SetActive(true);
}

void PanelRatingController::Hide() {
    grow_.Kill();
    panel->SetActive(false);
}

bool PanelRatingController::IsShown() const {
    return panel && panel->activeSelf();
}

}  // namespace ui
