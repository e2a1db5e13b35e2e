#pragma once

#include <array>
#include <memory>
#include <string>

#include "engine/core/owner.h"
#include "engine/render/texture.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"

namespace engine {
class Node;
}

namespace ui {
class PanelArt;
struct LayoutElement;
}  // namespace ui

namespace zunder {

// One song of the music chooser: its title, a play, stop or download button, a status text
// and the choose button, which shows whether the song is the chosen one.
class MusicSelectItem : public engine::Owner {
  public:
    enum class MusicSelectItemState {
        Default = 0,
        Normal = 1,
        Downloading = 2,
        Playing = 3,
        Loading = 4
    };

    static constexpr const char* DOWNLOADING_TEXT = engine::TextId("LOADING\n...");

    // A row under `content` as its layout says, its top edge `top` below the content's top;
    // without a layout, an unseen one.
    MusicSelectItem(ui::PanelArt& art, engine::Node& content, float top,
                    const ui::LayoutElement* layout);
    // The row's elements go with it.
    ~MusicSelectItem() override;
    MusicSelectItem(const MusicSelectItem&) = delete;
    MusicSelectItem& operator=(const MusicSelectItem&) = delete;

    void SetTitle(const std::string& title);
    // Does nothing when the row is in that state already.
    void SetState(MusicSelectItemState state);
    // Marks the song chosen or not: the choose button's picture and whether it reacts.
    void SetSelected(bool selected);
    // The song's file has appeared (or is the built-in track).
    void SetDownloaded(bool downloaded);

    MusicSelectItemState state() const { return _state; }
    bool selected() const { return _selected; }
    static const char* StateName(MusicSelectItemState state);

    // Index 0 available, 1 chosen, 2 not available.
    std::array<std::shared_ptr<engine::Texture>, 3> radioSpriteList;
    engine::NodeRef root;
    engine::NodeRef buttonStop;
    engine::NodeRef buttonPlay;
    engine::NodeRef buttonDownload;
    engine::NodeRef buttonApply;
    engine::NodeRef txtInfo;
    engine::NodeRef lblName;
    // A short line under the title: built in, on this device, to download, unavailable.
    engine::NodeRef lblNote;
    bool isDownloaded = false;
    // False when the list's entry cannot be fetched (an id that is not a plain name, or an
    // address the game does not fetch): the row offers no download.
    bool downloadable = true;
    bool builtIn = false;
    int itemIndex = 0;
    std::string itemID;

  private:
    void ShowButtons(bool play, bool stop, bool download);
    void UpdateNote();
    void UpdateApply();

    bool _selected = false;
    MusicSelectItemState _state = MusicSelectItemState::Default;
};

}  // namespace zunder
