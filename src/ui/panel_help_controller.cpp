#include "ui/panel_help_controller.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "engine/scene/node.h"
#include "engine/scene/node_tweens.h"
#include "engine/text/translation.h"
#include "ui/help_text.h"
#include "ui/panel_art.h"

namespace ui {

namespace {

constexpr engine::Vec2 kSheetSize{680, 1140};
constexpr float kBodyFont = 31;
constexpr float kBodyWidth = 580;
constexpr float kLineStep = 40;
constexpr float kParagraphGap = 14;
constexpr float kBodyTop = 352;
constexpr int kMaxLines = 18;

}  // namespace

PanelHelpController::PanelHelpController(PanelArt& art, engine::Node& canvas,
                                         engine::Tweens& tweens, double displayDuration)
    : displayDuration(displayDuration), art_(art), tweens_(tweens) {
    engine::Node& root = art.FullScreenPanel(canvas, "panelHelp");
    panel = root;
    dim_ = art.Dim(root);

    // Anchored to the bottom edge by its top: at the sheet's own height it stands fully on
    // screen, at kHiddenY it is just out of sight.
    engine::Node& card =
        art.Card(root, "Sheet", "UI/panel_large", kSheetSize, engine::TextId("HELP"));
    engine::RectTransform& rect = *card.rect();
    rect.SetAnchors({0.5f, 0}, {0.5f, 0});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, kHiddenY});
    sheet = card;

    const ShellSceneData& data = art.data();
    imgIcon = art.Picture(card, "Icon", "UI/ic_tile", {0, 458}, {92, 92});
    imgIcon->image()->SetRaycastTarget(false);
    lbTitle = art.Text(card, "lbTitle", {0, 396}, {600, 60}, "", 44, data.title);
    for (int i = 0; i < kMaxLines; ++i) {
        const float y = kBodyTop - static_cast<float>(i) * kLineStep;
        lines_.push_back(art.Text(card, "Line", {0, y}, {kBodyWidth, kLineStep}, "", kBodyFont,
                                  data.text, engine::TextAlign::Left));
    }
    lbPage = art.Text(card, "lbPage", {0, -470}, {200, 50}, "", 34, data.title);
    btnPrevious =
        art.RoundButton(card, "btnPrevious", "UI/btn_round_cream", "UI/ic_play", {-200, -470}, 100);
    btnPrevious->Find("Icon")->SetRotation(180);
    btnNext =
        art.RoundButton(card, "btnNext", "UI/btn_round_green", "UI/ic_play", {200, -470}, 100);
    btnClose =
        art.RoundButton(card, "btnClose", "UI/btn_round_orange", "UI/ic_close", {308, 540}, 96);
    // Escape closes the panel as this button does.
    btnClose->button()->SetCancel(true);
    btnReplayTutorial = art.Button(card, "btnReplayTutorial", "UI/btn_orange", {0, -384}, {400, 64},
                                   REPLAY_TUTORIAL_TEXT, {}, 30);
    btnReplayTutorial->button()->OnClick(*this, [this] {
        Click();
        if (onReplayTutorial) onReplayTutorial();
    });

    btnPrevious->button()->OnClick(*this, [this] {
        Click();
        ShowPage(page_ - 1);
    });
    btnNext->button()->OnClick(*this, [this] {
        Click();
        ShowPage(page_ + 1);
    });
    btnClose->button()->OnClick(*this, [this] {
        Click();
        OnButtonCloseClicked();
    });
    ShowPage(0);
}

int PanelHelpController::pageCount() const {
    return static_cast<int>(HelpPages().size());
}

void PanelHelpController::ShowPage(int page) {
    page_ = std::clamp(page, 0, pageCount() - 1);
    laidOutIn_ = engine::Generation();
    const HelpPage& help = HelpPages()[static_cast<std::size_t>(page_)];
    lbTitle->label()->SetText(std::string(help.title));
    imgIcon->image()->SetTexture(art_.Picture(help.icon));
    // Paragraph by paragraph, with a little air between them.
    std::size_t next = 0;
    float y = kBodyTop;
    const std::string body = engine::Tr(help.body);
    std::string_view rest = body;
    while (!rest.empty() && next < lines_.size()) {
        const std::size_t end = std::min(rest.find('\n'), rest.size());
        for (const std::string& line : art_.WrapText(rest.substr(0, end), kBodyFont, kBodyWidth)) {
            if (next == lines_.size()) break;
            lines_[next]->rect()->SetAnchoredPosition({0, y});
            lines_[next++]->label()->SetText(line);
            y -= kLineStep;
        }
        y -= kParagraphGap;
        rest = end < rest.size() ? rest.substr(end + 1) : std::string_view{};
    }
    for (; next < lines_.size(); ++next) lines_[next]->label()->SetText("");
    lbPage->label()->SetText(std::to_string(page_ + 1) + " / " + std::to_string(pageCount()));
    btnPrevious->SetActive(page_ > 0);
    btnNext->SetActive(page_ + 1 < pageCount());
}

void PanelHelpController::Update() {
    if (IsShown() && laidOutIn_ != engine::Generation()) ShowPage(page_);
}

void PanelHelpController::ShowHelp() {
    if (!IsShown()) dim_->AddCanvasGroup().SetAlpha(0);
    panel->SetActive(true);
    ShowPage(0);
    currentPositionY = sheet->rect()->anchoredPosition().y;
    SlideTo(kSheetSize.y, {});
}

void PanelHelpController::OnButtonCloseClicked() {
    SlideTo(kHiddenY, [this] { panel->SetActive(false); });
}

bool PanelHelpController::IsShown() const {
    return panel && panel->activeSelf();
}

void PanelHelpController::SlideTo(float target, std::function<void()> onDone) {
    slide_.Kill();
    fade_.Kill();
    // The screen behind darkens as the sheet comes up and clears as it goes.
    fade_ = engine::TweenGroupAlpha(tweens_, *dim_, target == kHiddenY ? 0.f : 1.f, displayDuration,
                                    engine::Ease::OutSine);
    currentPositionY = sheet->rect()->anchoredPosition().y;
    slide_ = tweens_.Float(
        *this, currentPositionY, target, displayDuration, engine::Ease::OutSine,
        [this](float y) {
            currentPositionY = y;
            sheet->rect()->SetAnchoredPosition({0, y});
        },
        std::move(onDone));
}

void PanelHelpController::Click() {
    if (onButtonClick) onButtonClick();
}

}  // namespace ui
