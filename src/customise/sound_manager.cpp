#include "customise/sound_manager.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/net/http.h"
#include "engine/storage/data_directory.h"
#include "engine/storage/files.h"
#include "engine/storage/key_value_store.h"
#include "engine/time/scheduler.h"

namespace zunder {

SoundManager* SoundManager::instance = nullptr;
std::unique_ptr<SoundManager> SoundManager::running_;

namespace {

// A local path as a file:// address; bytes that would end or bend the address are escaped.
std::string FileUrl(const std::string& path) {
    std::string url = "file://";
    for (unsigned char c : path) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                           (c >= '0' && c <= '9') || c == '/' || c == '-' || c == '_' || c == '.' ||
                           c == '~';
        if (plain) {
            url += static_cast<char>(c);
        } else {
            std::array<char, 4> escaped{};
            std::snprintf(escaped.data(), escaped.size(), "%%%02X", c);
            url += escaped.data();
        }
    }
    return url;
}

// Whether the bytes begin like a clip the music channel can stream: MPEG audio (with or
// without an ID3 tag), Ogg or RIFF wave.
bool LooksLikeAudio(const std::string& bytes) {
    if (bytes.size() < 4) return false;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.compare(0, 3, "ID3") == 0) return true;
    if (byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0) return true;
    return bytes.compare(0, 4, "OggS") == 0 || bytes.compare(0, 4, "RIFF") == 0;
}

}  // namespace

SoundManager::SoundManager(Services services, SoundClips clips, std::string musicListUrl)
    : MusicListUrl(std::move(musicListUrl)), services_(services), clips_(std::move(clips)) {}

SoundManager::~SoundManager() {
    if (instance == this) instance = nullptr;
}

SoundManager& SoundManager::Awake(std::unique_ptr<SoundManager> candidate) {
    if (running_) return *running_;
    running_ = std::move(candidate);
    instance = running_.get();
    running_->Start();
    return *running_;
}

void SoundManager::Shutdown() {
    running_.reset();
    instance = nullptr;
}

void SoundManager::Start() {
    currentBgMusicID_ =
        services_.store.GetString(CURRENT_MUSIC_ID_KEY, std::string(DEFAULT_MUSIC_ID));
    for (const std::string* clip : {&clips_.buttonClicked, &clips_.soundWin, &clips_.pairMatch,
                                    &clips_.pairFailed, &clips_.tileSelected, &clips_.bombFire,
                                    &clips_.rewardShown, &clips_.noReward, &clips_.bubblePopping}) {
        if (!clip->empty()) services_.audio.LoadEffect(*clip);
    }
    FetchMusicList();
}

void SoundManager::FetchMusicList() {
    if (MusicListUrl.empty()) return;
    engine::HttpOptions options;
    options.owner = lifetime();
    services_.http.GetText(
        MusicListUrl,
        [this](const engine::HttpResult& result) {
            if (!result.ok) {
                engine::Log::Write("Music list: " + result.error);
                return;
            }
            if (auto list = MusicItemDataList::Parse(result.body)) {
                musicDataList = std::move(*list);
            } else {
                engine::Log::Write("Music list: the answer is not a music list");
            }
        },
        options);
}

std::optional<std::string> SoundManager::SongPath(const std::string& songId) {
    // The id names a file directly in the data directory and nothing else.
    if (songId.empty() || songId == "." || songId == "..") return std::nullopt;
    for (char c : songId) {
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20) return std::nullopt;
    }
    return engine::DataDirectory::Path() + "/" + songId + ".mp3";
}

void SoundManager::PlayEffect(const std::string& clip, float volumeScale) {
    if (!clip.empty()) services_.audio.PlayEffect(clip, volumeScale);
}

bool SoundManager::SwitchMusic(const std::string& clipPath, const std::string& bgMusicID) {
    engine::Audio& audio = services_.audio;
    if (audio.IsMusicPlaying() && currentBgMusicID_ == bgMusicID) return true;
    currentBgMusicID_ = bgMusicID;
    // The channel streams from its file, so releasing the old clip frees it whatever it was.
    if (!audio.MusicPath().empty()) audio.ClearMusic();
    if (!audio.SetMusic(clipPath)) return false;
    audio.PlayMusic(true);
    return true;
}

void SoundManager::SwitchToDefault() {
    SwitchMusic(clips_.defaultBgMusic, std::string(DEFAULT_MUSIC_ID));
}

void SoundManager::PlayChosenMusic() {
    if (!currentBgMusicID_ || *currentBgMusicID_ == DEFAULT_MUSIC_ID) {
        SwitchToDefault();
        return;
    }
    services_.scheduler.Start(*this, AsyncPlayDownloadedSong(*currentBgMusicID_));
}

engine::Task SoundManager::AsyncPlayDownloadedSong(std::string bgMusicID) {
    const std::optional<std::string> path = SongPath(bgMusicID);
    if (!path || !engine::Files::Exists(*path)) {
        engine::Log::Write("Unable to locate converted song file.");
        SwitchToDefault();
        co_return;
    }

    engine::HttpOptions options;
    options.owner = lifetime();
    const auto reply = services_.http.GetBytesReply(FileUrl(*path), options);
    while (!reply->done) co_await engine::nextFrame();
    const engine::HttpResult& result = reply->result;

    if (!result.ok) {
        engine::Log::Write(result.error);
        co_return;
    }
    std::error_code error;
    const auto size = std::filesystem::file_size(*path, error);
    if (error || size != result.body.size()) {
        engine::Log::Write("The download process is not completely finished.");
        SwitchToDefault();
        co_return;
    }
    if (LooksLikeAudio(result.body) && SwitchMusic(*path, bgMusicID)) {
        engine::Log::Write("Playing song " + bgMusicID);
        co_return;
    }
    engine::Log::Write("No valid audio clip in the song file of " + bgMusicID);
    SwitchToDefault();
}

void SoundManager::PlayButtonClicked() {
    if (instance) instance->PlayEffect(instance->clips_.buttonClicked, 1.0f);
}
void SoundManager::PlaySoundTileSelected() {
    if (instance) instance->PlayEffect(instance->clips_.tileSelected, 1.0f);
}
void SoundManager::PlaySoundPairMatch() {
    if (instance) instance->PlayEffect(instance->clips_.pairMatch, 0.9f);
}
void SoundManager::PlaySoundPairFailed() {
    if (instance) instance->PlayEffect(instance->clips_.pairFailed, 1.0f);
}
void SoundManager::PlayBombFire() {
    if (instance) instance->PlayEffect(instance->clips_.bombFire, 1.0f);
}
void SoundManager::PlayMusicWin() {
    if (instance) instance->PlayEffect(instance->clips_.soundWin, 1.0f);
}
void SoundManager::PlayRewardShown() {
    if (instance) instance->PlayEffect(instance->clips_.rewardShown, 1.0f);
}
void SoundManager::PlayNoReward() {
    if (instance) instance->PlayEffect(instance->clips_.noReward, 1.0f);
}
void SoundManager::PlayBubblePopping() {
    if (instance) instance->PlayEffect(instance->clips_.bubblePopping, 0.75f);
}
void SoundManager::PlayTimeTick() {
    if (instance) instance->PlayEffect(instance->clips_.timeTick, 0.5f);
}

void SoundManager::PlayBackgroundMusic() {
    if (instance) instance->PlayChosenMusic();
}
void SoundManager::PlayDefaultBackgroundMusic() {
    if (instance) instance->SwitchToDefault();
}
void SoundManager::PlayBackgroundMusic(const MusicClip& audioClip, const std::string& bgMusicID) {
    if (instance) instance->SwitchMusic(audioClip.path, bgMusicID);
}
void SoundManager::StopBackgroundMusic() {
    if (instance) instance->services_.audio.StopMusic();
}
bool SoundManager::IsPlayingBgMusic() {
    return instance && instance->services_.audio.IsMusicPlaying();
}
std::optional<std::string> SoundManager::GetCurrentBGMusicID() {
    return instance ? instance->currentBgMusicID_ : std::nullopt;
}

}  // namespace zunder
