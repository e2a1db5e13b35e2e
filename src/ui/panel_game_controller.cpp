#include "ui/panel_game_controller.h"

#include "engine/scene/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/elements.h"
#include "storage/game_settings.h"

namespace ui {

namespace {

constexpr engine::Color kWhite{1, 1, 1, 1};
constexpr engine::Color kClear{1, 1, 1, 0};
constexpr engine::Color kBadgeText{1, 1, 1, 1};
constexpr engine::Color kExplainText{1, 0.97f, 0.88f, 1};
constexpr float kButtonSize = 124;
constexpr float kSlotY = 4;
constexpr float kSlotX[4] = {-234, -78, 78, 234};

engine::Node& Picture(engine::Node& parent, std::string name, std::string_view picture,
                      engine::Vec2 at, engine::Vec2 size,
                      const PanelGameController::Pictures& pictures) {
    engine::Node& node = engine::AddImageElement(parent, std::move(name), at, size, kWhite);
    node.image()->SetTexture(pictures(picture));
    return node;
}

void Build(UIButton& button, engine::Node& bar, std::string name, std::string_view icon, float x,
           const PanelGameController::Pictures& pictures) {
    engine::Node& slot = engine::AddElement(bar, name + "Slot", {x, kSlotY}, {160, 160});
    button.root = slot;
    engine::Node& glow = Picture(slot, "Glow", "UI/glow", {}, {190, 190}, pictures);
    glow.image()->SetRaycastTarget(false);
    glow.SetActive(false);
    button.glowImage = glow;
    engine::Node& face = Picture(slot, std::move(name), "UI/btn_round_cream", {},
                                 {kButtonSize, kButtonSize}, pictures);
    face.AddButton();
    button.image = face;
    engine::Node& image = Picture(face, "Icon", icon, {0, 4}, {76, 76}, pictures);
    image.image()->SetRaycastTarget(false);
    button.icon = image;
    engine::Node& badge = Picture(face, "Badge", "UI/badge", {44, 42}, {54, 54}, pictures);
    badge.image()->SetRaycastTarget(false);
    button.title = engine::AddLabelElement(badge, "Title", {0, 1}, {54, 46}, "+", 30, kBadgeText);
}

}  // namespace

PanelGameController::PanelGameController(engine::Node& panelGame, engine::Vec2 barAt,
                                         engine::Vec2 barSize, engine::Tweens& tweens,
                                         const Pictures& pictures)
    : btnHint(tweens), btnRandom(tweens), btnDefuse(tweens), btnChangeImage(tweens) {
    // Over the board and the top bar, under the booster bar: while a lesson waits only the
    // explained button can be pressed.
    engine::Node& blocker =
        engine::AddImageElement(panelGame, "panelBlockTouchTut", {}, {}, kClear);
    blocker.rect()->Stretch();
    blocker.SetActive(false);
    panelBlockTouchTut = blocker;

    engine::Node& bar = Picture(panelGame, "bottomBar", "UI/bottom_bar", barAt, barSize, pictures);
    bottomBar = bar;
    Build(btnHint, bar, "btnHint", "UI/ic_hint", kSlotX[0], pictures);
    Build(btnRandom, bar, "btnRandom", "UI/ic_shuffle", kSlotX[1], pictures);
    Build(btnDefuse, bar, "btnDefuse", "UI/ic_defuse", kSlotX[2], pictures);
    Build(btnChangeImage, bar, "btnChangeImage", "UI/ic_change_image", kSlotX[3], pictures);

    // The text and the arrow stand just above the bar.
    const float barTop = barAt.y + barSize.y / 2;
    engine::Node& bubble =
        Picture(panelGame, "explainBubble", "UI/toast_bg", {0, barTop + 88}, {600, 96}, pictures);
    bubble.image()->SetRaycastTarget(false);
    lblBosterExplain = engine::AddLabelElement(bubble, "lblBosterExplain", {0, 2}, {560, 80}, "",
                                               34, kExplainText);
    bubble.SetActive(false);
    explainBubble_ = bubble;
    engine::Node& arrow = Picture(panelGame, "imgBoosterArrow", "UI/arrow_down", {0, barTop + 20},
                                  {52, 64}, pictures);
    arrow.image()->SetRaycastTarget(false);
    arrow.SetActive(false);
    imgBoosterArrow = arrow;
    arrowHomeY_ = barTop + 20;
}

void PanelGameController::UpdateBottomUI(const zunder::GameSettings& settings) {
    btnHint.UpdateTitle(UIButton::StockTitle(settings.totalHint));
    btnRandom.UpdateTitle(UIButton::StockTitle(settings.totalRandom));
    btnDefuse.UpdateTitle(UIButton::StockTitle(settings.totalDifuse));
    btnChangeImage.UpdateTitle(UIButton::StockTitle(settings.totalChangeTexture));
}

UIButton& PanelGameController::Button(int kind) {
    switch (kind) {
        case REWARD_KIND_RANDOM:
            return btnRandom;
        case REWARD_KIND_DEFUSE:
            return btnDefuse;
        case REWARD_KIND_CHANGE_TEXTURE:
            return btnChangeImage;
        default:
            return btnHint;
    }
}

void PanelGameController::SwapDefuseAndChangeImage() {
    engine::Node* defuse = btnDefuse.root.get();
    engine::Node* change = btnChangeImage.root.get();
    if (!defuse || !change) return;
    const engine::Vec2 a = defuse->rect()->anchoredPosition();
    defuse->rect()->SetAnchoredPosition(change->rect()->anchoredPosition());
    change->rect()->SetAnchoredPosition(a);
}

bool PanelGameController::DefuseLeftOfChangeImage() const {
    const engine::Node* defuse = btnDefuse.root.get();
    const engine::Node* change = btnChangeImage.root.get();
    return defuse && change &&
           defuse->rect()->anchoredPosition().x < change->rect()->anchoredPosition().x;
}

void PanelGameController::PlaceChangeImageLeft() {
    if (DefuseLeftOfChangeImage()) SwapDefuseAndChangeImage();
}

void PanelGameController::ShowExplanation(UIButton& button, std::string text) {
    button.Show(true);
    button.HighlightAnimation();
    if (engine::Node* blocker = panelBlockTouchTut.get()) blocker->SetActive(true);
    const float x = button.root ? button.root->rect()->anchoredPosition().x : 0;
    if (engine::Node* arrow = imgBoosterArrow.get()) {
        arrow->rect()->SetAnchoredPosition({x, arrowHomeY_});
        arrow->SetActive(true);
    }
    if (engine::Node* label = lblBosterExplain.get()) label->label()->SetText(std::move(text));
    if (engine::Node* bubble = explainBubble_.get()) bubble->SetActive(true);
}

void PanelGameController::HideExplanation() {
    if (engine::Node* blocker = panelBlockTouchTut.get()) blocker->SetActive(false);
    if (engine::Node* arrow = imgBoosterArrow.get()) arrow->SetActive(false);
    if (engine::Node* bubble = explainBubble_.get()) bubble->SetActive(false);
}

void PanelGameController::ShowCard(std::string text) {
    HideExplanation();
    if (engine::Node* label = lblBosterExplain.get()) label->label()->SetText(std::move(text));
    if (engine::Node* bubble = explainBubble_.get()) bubble->SetActive(true);
}

void PanelGameController::PointArrowAt(engine::Vec2 canvasPoint) {
    engine::Node* arrow = imgBoosterArrow.get();
    if (!arrow) return;
    // The arrow's tip, the middle of its foot, moves onto the point.
    const engine::Rect r = engine::Canvas::BoundsInCanvas(*arrow);
    const engine::Vec2 tip{r.x + r.w / 2, r.y};
    const engine::Vec2 at = arrow->rect()->anchoredPosition();
    arrow->rect()->SetAnchoredPosition(
        {at.x + canvasPoint.x - tip.x, at.y + canvasPoint.y - tip.y});
    arrow->SetActive(true);
}

bool PanelGameController::CardShown() const {
    const engine::Node* bubble = explainBubble_.get();
    return bubble && bubble->activeSelf() && !ExplanationShown();
}

engine::Node* PanelGameController::CardNode() const {
    return CardShown() ? explainBubble_.get() : nullptr;
}

bool PanelGameController::ExplanationShown() const {
    const engine::Node* blocker = panelBlockTouchTut.get();
    return blocker && blocker->activeSelf();
}

}  // namespace ui
