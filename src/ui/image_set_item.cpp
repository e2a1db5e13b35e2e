#include "ui/image_set_item.h"

#include "engine/scene/node.h"
#include "engine/ui/elements.h"
#include "storage/texture_pack.h"
#include "ui/panel_art.h"

namespace ui {

namespace {

constexpr const char* kSwitchOn = "UI/ControlEnable";
constexpr const char* kSwitchOff = "UI/ControlDisable";

}  // namespace

ImageSetItem::ImageSetItem(PanelArt& art, engine::Node& parent, float y) : art_(art) {
    // The whole row is the tap target; the pictures on it let taps through.
    engine::Node& row = art.Picture(parent, "ImageSetItem", "UI/list_item", {0, y}, {580, HEIGHT});
    row.AddButton();
    root = row;
    button = row;
    lbTitle = art.Text(row, "lbTitle", {-40, 46}, {460, 44}, "", 30, art.data().title,
                       engine::TextAlign::Left);
    for (size_t i = 0; i < thumbs.size(); ++i) {
        engine::Node& thumb =
            engine::AddImageElement(row, "thumb" + std::to_string(i + 1),
                                    {-232 + static_cast<float>(i) * 82, -16}, {74, 74}, {});
        thumb.image()->SetRaycastTarget(false);
        thumb.image()->SetPreserveAspect(true);
        thumbs[i] = thumb;
    }
    engine::Node& toggle = art.Picture(row, "imgSwitch", kSwitchOff, {206, -10}, {120, 64});
    toggle.image()->SetRaycastTarget(false);
    imgSwitch = toggle;
    engine::Node& current = art.Picture(row, "imgCurrent", "UI/collected_tick", {236, 6}, {64, 64});
    current.image()->SetRaycastTarget(false);
    art.Text(current, "lbInUse", {-16, -48}, {140, 34}, IN_USE_TEXT, 24, art.data().title);
    current.SetActive(false);
    imgCurrent = current;

    engine::Node& block = art.Picture(row, "imgBlock", "UI/lock_overlay", {}, {580, HEIGHT});
    art.Picture(block, "Lock", "UI/ic_lock", {-40, -6}, {80, 80}).image()->SetRaycastTarget(false);
    imgBlock = block;
    // Right of the last thumbnail and below the title, clear of both.
    engine::Node& unlock =
        art.Picture(row, "btnUnlockByVideo", "UI/btn_video_small", {212, -14}, {136, 68});
    // The picture's clapper says what the button does.
    unlock.AddButton();
    btnUnlockByVideo = unlock;
}

void ImageSetItem::SetTexturePack(zunder::TexturePack& pack) {
    texturePack = &pack;
    const std::string* names[5] = {&pack.Thumb1, &pack.Thumb2, &pack.Thumb3, &pack.Thumb4,
                                   &pack.Thumb5};
    for (size_t i = 0; i < thumbs.size(); ++i)
        thumbs[i]->image()->SetTexture(art_.Picture(*names[i]));
    lbTitle->label()->SetText(pack.Title);
    imgBlock->SetActive(!pack.Unlocked);
    btnUnlockByVideo->SetActive(!pack.Unlocked);
    imgSwitch->SetActive(pack.Unlocked);
    if (pack.Unlocked) UpdateSwitchStatus(pack.Enable);
}

void ImageSetItem::OnTexturePackSwitch() {
    UpdateSwitchStatus(!switchEnable);
}

void ImageSetItem::UpdateSwitchStatus(bool status) {
    switchEnable = status;
    imgSwitch->image()->SetTexture(art_.Picture(status ? kSwitchOn : kSwitchOff));
}

void ImageSetItem::EnableImageSet() {
    imageSetEnable = true;
    button->button()->SetInteractable(true);
}

void ImageSetItem::DisableImageSet() {
    imageSetEnable = false;
    button->button()->SetInteractable(false);
}

void ImageSetItem::ShowMode(bool gameMode, bool current) {
    const bool unlocked = texturePack && texturePack->Unlocked;
    imgSwitch->SetActive(unlocked && !gameMode);
    imgCurrent->SetActive(unlocked && gameMode && current);
}

void ImageSetItem::OnUnlockedByVideo() {
    if (texturePack) texturePack->Unlocked = true;
    imgBlock->SetActive(false);
    btnUnlockByVideo->SetActive(false);
    imgSwitch->SetActive(true);
    UpdateSwitchStatus(false);
}

}  // namespace ui
