#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "customise/music_select_item.h"
#include "engine/core/owner.h"
#include "engine/scene/node_ref.h"
#include "engine/text/translation.h"
#include "engine/time/scheduler.h"
#include "engine/time/task.h"
#include "engine/time/tweens.h"
#include "ui/layout_element.h"

namespace engine {
class Http;
class KeyValueStore;
class Node;
}  // namespace engine

namespace ui {
class PanelArt;
}

namespace zunder {

class SoundManager;

// The music chooser: one row per song of the music list, each downloadable into the data
// directory, playable, choosable as the background music and stoppable. When the list has
// not arrived yet it fetches it itself, behind a loading indicator, and offers a retry
// when that fails.
class PanelMusicSelectionController : public engine::Owner {
  public:
    using State = MusicSelectItem::MusicSelectItemState;

    // The air between two rows.
    static constexpr float ITEM_SPACING = 20;
    static constexpr const char* NO_MUSIC_LIST =
        engine::TextId("THERE IS NO MUSIC LIST\nThe built-in music plays");

    struct Services {
        engine::Scheduler& scheduler;
        engine::Tweens& tweens;
        engine::Http& http;
        engine::KeyValueStore& store;
        // The music list and the music channel.
        SoundManager& sound;
        // The button-click effect, played only when sound is on.
        std::function<void()> click;
        std::function<void(std::string message, double delay)> showToast;
        // Whether the music switch is on.
        std::function<bool()> musicEnabled;
        // The panel was dismissed.
        std::function<void()> onClosed;
    };

    PanelMusicSelectionController(ui::PanelArt& art, engine::Node& canvas, Services services);

    // Shows the panel and builds its rows (Initialize).
    void Show();
    // Builds the rows from the sound service's list, or fetches the list first.
    void Initialize();
    void OnPlayButtonClicked(MusicSelectItem& item);
    void OnApplyButtonClicked(MusicSelectItem& item);
    void OnStopButtonClicked(MusicSelectItem& item);
    void OnDownloadButtonClicked(MusicSelectItem& item);
    void OnRetryDowloadMusicList();
    // Dismissing the panel: every row goes and the panel hides.
    void OnDialogHide();

    bool IsShown() const;
    bool LoadingShown() const;
    bool ErrorShown() const;
    bool Downloading() const { return _downloading; }
    const std::vector<std::unique_ptr<MusicSelectItem>>& rows() const {
        return musicSelectItemList;
    }
    float ContentHeight() const;

    engine::NodeRef panel;
    engine::NodeRef card;
    engine::NodeRef btnClose;
    engine::NodeRef scrollRect;
    engine::NodeRef contentTransform;
    engine::NodeRef panelLoading;
    engine::NodeRef panelError;
    engine::NodeRef lbError;
    engine::NodeRef btnRetry;

  private:
    void DestroyRows();
    MusicSelectItem& AddRow(int index, const std::string& id, const std::string& title,
                            const std::string& url, bool localList, float top);
    void PlayRow(MusicSelectItem& item);
    void ShowLoading(bool shown);
    void ShowError(const std::string& text, bool retry);
    MusicSelectItem* RowAt(int generation, int index) const;
    MusicSelectItem* DownloadingRow() const;
    engine::Task RetryDownLoadMusicList();
    engine::Task AsyncScrollTo(int rowIndex);
    engine::Task AsyncPlaySong(std::string id, int index, int generation);
    engine::Task AsyncDownload(std::string id, std::string url, bool localFiles);

    // One row's height, as its layout gives it.
    float RowHeight() const;

    ui::PanelArt& art_;
    Services services_;
    ui::LayoutSet layouts_;
    bool _initialized = false;
    bool _downloading = false;
    MusicSelectItem* _workingMusicSelecItem = nullptr;
    MusicSelectItem* _selectMusicSelecItem = nullptr;
    std::vector<std::unique_ptr<MusicSelectItem>> musicSelectItemList;
    // The song being downloaded, found again in whatever rows stand when it ends.
    std::string downloadingId_;
    int downloadingIndex_ = -1;
    // Counts row builds, so a song load started for rows since rebuilt leaves them alone.
    int generation_ = 0;
    engine::TaskHandle listFetch_;
    engine::TweenHandle spin_;
};

}  // namespace zunder
