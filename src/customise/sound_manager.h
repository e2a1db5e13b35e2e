#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "customise/music_item.h"
#include "engine/core/owner.h"
#include "engine/text/translation.h"
#include "engine/time/task.h"

namespace engine {
class Audio;
class Http;
class KeyValueStore;
class Scheduler;
}  // namespace engine

namespace zunder {

// The clips the sound service plays, as file paths.
struct SoundClips {
    std::string buttonClicked;
    std::string soundWin;
    std::string pairMatch;
    std::string pairFailed;
    std::string tileSelected;
    std::string bombFire;
    std::string rewardShown;
    std::string noReward;
    std::string bubblePopping;
    std::string defaultBgMusic;
    std::string timeTick;
};

// A music clip a caller has made ready for the music channel: the file it streams from.
struct MusicClip {
    std::string path;
};

// The game's one audio service: an effect channel for one-shot sounds and a music channel
// that holds the built-in track or a song the player downloaded into the data directory.
// The game's context holds one for the whole run, so music never restarts on a scene
// change. Whether an effect honours the sound switch is its caller's decision.
class SoundManager : public engine::Owner {
  public:
    static constexpr std::string_view CURRENT_MUSIC_ID_KEY = "current_music_id_key";
    static constexpr std::string_view DEFAULT_MUSIC_ID = "default_bg";
    static constexpr std::string_view ERROR_DOWNLOAD_MUSIC_FAILED = engine::TextId(
        "Oops... DOWNLOAD SONG ERROR!\nPlease check your internet connection and retry");
    static constexpr std::string_view ERROR_LOAD_MUSIC_DATA = engine::TextId(
        "Oops... LOAD MUSIC LIST ERROR\nPlease check your internet connection and retry");
    static constexpr std::string_view ERROR_SONG_NOT_FOUND =
        engine::TextId("Oops... SONG NOT FOUND ERROR!\nPlease try again later");

    // What the service runs on; all of them outlive it.
    struct Services {
        engine::Audio& audio;
        engine::Http& http;
        engine::KeyValueStore& store;
        engine::Scheduler& scheduler;
    };

    SoundManager(Services services, SoundClips clips, std::string musicListUrl);
    ~SoundManager() override;
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    // The first scene brings the service to life: it reads the chosen music id, loads the
    // effects and fetches the music list. Later calls do nothing.
    void Start();

    void PlayButtonClicked();
    void PlaySoundTileSelected();
    void PlaySoundPairMatch();
    void PlaySoundPairFailed();
    void PlayBombFire();
    void PlayMusicWin();
    void PlayRewardShown();
    void PlayNoReward();
    void PlayBubblePopping();
    // Quieter than the other effects: it repeats every second at the end of a level.
    void PlayTimeTick();

    // Plays the chosen track: the built-in one, or the downloaded song of that id.
    void PlayBackgroundMusic();
    void PlayDefaultBackgroundMusic();
    void PlayBackgroundMusic(const MusicClip& audioClip, const std::string& bgMusicID);
    // Stops the music channel; its clip and the current id stay.
    void StopBackgroundMusic();
    bool IsPlayingBgMusic() const;
    // Null until the service has started.
    std::optional<std::string> GetCurrentBGMusicID() const { return currentBgMusicID_; }

    // Fetches the list of downloadable songs into musicDataList; a failed request or an
    // unreadable answer leaves it as it was. One fetch runs at a time: a call while one is
    // under way waits for that one. `done` (when given) hears whether a list came.
    void FetchMusicList(std::function<void(bool fetched)> done = {});
    // Ends the fetch under way; its waiters never hear back.
    void CancelMusicListFetch();
    bool MusicListFetching() const { return listRequest_ != 0; }
    // Where the song of this id lives, or nothing for an id that is not a plain file name.
    static std::optional<std::string> SongPath(const std::string& songId);
    // A list read from a local file (the shipped one) may name local songs; a served one
    // may not.
    bool MusicListIsLocal() const;

    // The address of the music list (the scene's, or the command line's choice); a file://
    // address with a path that does not start at the root is taken from the asset folder
    // when the service starts.
    std::string MusicListUrl;
    std::optional<MusicItemDataList> musicDataList;

  private:
    void PlayEffect(const std::string& clip, float volumeScale);
    // False only when the clip cannot be opened.
    bool SwitchMusic(const std::string& clipPath, const std::string& bgMusicID);
    void PlayChosenMusic();
    void SwitchToDefault();
    engine::Task AsyncPlayDownloadedSong(std::string bgMusicID);

    void FinishListFetch(bool fetched);

    Services services_;
    SoundClips clips_;
    std::uint64_t listRequest_ = 0;  // the HTTP request of the fetch under way
    std::vector<std::function<void(bool)>> listWaiters_;
    std::optional<std::string> currentBgMusicID_;
    bool started_ = false;
};

}  // namespace zunder
