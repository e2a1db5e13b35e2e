#include "customise/music_select_item.h"

#include "engine/scene/node.h"
#include "engine/text/translation.h"
#include "engine/ui/elements.h"
#include "ui/panel_art.h"

namespace zunder {

namespace {

constexpr float kHeight = 200;
constexpr float kActionX = 128;
constexpr engine::Color kNote{0.45f, 0.33f, 0.23f, 1};
constexpr engine::Color kUnavailable{1, 1, 1, 0.4f};

engine::Node& RoundButton(ui::PanelArt& art, engine::Node& row, const char* name,
                          const char* picture, const char* icon) {
    engine::Node& button = art.RoundButton(row, name, picture, icon, {kActionX, 0}, 104);
    button.SetActive(false);
    return button;
}

}  // namespace

MusicSelectItem::MusicSelectItem(ui::PanelArt& art, engine::Node& content, float top) {
    radioSpriteList = {art.Picture("UI/checkbox"), art.Picture("UI/checkbox_selected"),
                       art.Picture("UI/checkbox")};
    engine::Node& row =
        art.Picture(content, "MusicSelectItem", "UI/list_item", {}, {WIDTH, kHeight});
    engine::RectTransform& rect = *row.rect();
    rect.SetAnchors({0.5f, 1}, {0.5f, 1});
    rect.SetPivot({0.5f, 1});
    rect.SetAnchoredPosition({0, -top});
    root = row;

    art.Picture(row, "Icon", "UI/ic_music", {-230, 0}, {84, 84}).image()->SetRaycastTarget(false);
    lblName = art.Text(row, "lblName", {-50, 26}, {250, 56}, "", 36, art.data().title,
                       engine::TextAlign::Left);
    lblNote =
        art.Text(row, "lblNote", {-50, -30}, {250, 40}, "", 26, kNote, engine::TextAlign::Left);
    engine::Node& info =
        art.Text(row, "txtInfo", {kActionX, 0}, {150, 110}, "", 30, art.data().title);
    info.label()->SetWrap(true);
    info.SetActive(false);
    txtInfo = info;

    buttonPlay = RoundButton(art, row, "buttonPlay", "UI/btn_round_green", "UI/ic_play");
    buttonStop = RoundButton(art, row, "buttonStop", "UI/btn_round_orange", "UI/ic_pause");
    buttonDownload = RoundButton(art, row, "buttonDownload", "UI/btn_round_blue", "UI/arrow_down");

    engine::Node& apply = art.Picture(row, "buttonApply", "UI/checkbox", {236, 0}, {72, 72});
    apply.AddButton();
    buttonApply = apply;
    UpdateApply();
}

MusicSelectItem::~MusicSelectItem() {
    if (engine::Node* node = root.get()) node->Destroy();
}

void MusicSelectItem::SetTitle(const std::string& title) {
    lblName->label()->SetText(title);
}

void MusicSelectItem::ShowButtons(bool play, bool stop, bool download) {
    buttonPlay->SetActive(play);
    buttonStop->SetActive(stop);
    buttonDownload->SetActive(download);
}

void MusicSelectItem::SetState(MusicSelectItemState state) {
    if (_state == state) return;
    _state = state;
    engine::Label& info = *txtInfo->label();
    switch (state) {
        case MusicSelectItemState::Default:
            break;
        case MusicSelectItemState::Normal:
            ShowButtons(isDownloaded, false, !isDownloaded && downloadable);
            txtInfo->SetActive(false);
            info.SetText("");
            UpdateApply();
            break;
        case MusicSelectItemState::Downloading:
            ShowButtons(false, false, false);
            txtInfo->SetActive(true);
            info.SetText(DOWNLOADING_TEXT);
            break;
        case MusicSelectItemState::Playing:
            // Only a song that is there can be heard; any other row keeps its look.
            if (!isDownloaded) break;
            ShowButtons(false, true, false);
            txtInfo->SetActive(false);
            info.SetText("");
            break;
        case MusicSelectItemState::Loading:
            ShowButtons(false, true, false);
            txtInfo->SetActive(true);
            info.SetText("");
            break;
    }
}

void MusicSelectItem::SetSelected(bool selected) {
    _selected = selected;
    UpdateApply();
}

void MusicSelectItem::SetDownloaded(bool downloaded) {
    isDownloaded = downloaded;
    UpdateNote();
    UpdateApply();
}

void MusicSelectItem::UpdateNote() {
    const char* note = builtIn        ? engine::TextId("Built in")
                       : isDownloaded ? engine::TextId("On this device")
                       : downloadable ? engine::TextId("Tap to download")
                                      : engine::TextId("Not available");
    lblNote->label()->SetText(note);
}

void MusicSelectItem::UpdateApply() {
    const size_t picture = _selected ? (isDownloaded ? 1 : 0) : (isDownloaded ? 0 : 2);
    engine::Image& image = *buttonApply->image();
    image.SetTexture(radioSpriteList[picture]);
    image.SetColor(picture == 2 ? kUnavailable : engine::Color{1, 1, 1, 1});
    buttonApply->button()->SetInteractable(isDownloaded);
    UpdateNote();
}

const char* MusicSelectItem::StateName(MusicSelectItemState state) {
    switch (state) {
        case MusicSelectItemState::Default:
            return "Default";
        case MusicSelectItemState::Normal:
            return "Normal";
        case MusicSelectItemState::Downloading:
            return "Downloading";
        case MusicSelectItemState::Playing:
            return "Playing";
        case MusicSelectItemState::Loading:
            return "Loading";
    }
    return "Default";
}

}  // namespace zunder
