#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/audio/audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine {

// The real backend on SDL2_mixer. Without a usable audio device (no sound card, no
// server) it says so once in the log and stays silent: every call still works and the
// music channel keeps its clip path, it just never plays.
class MixerAudio final : public Audio {
  public:
    MixerAudio();
    ~MixerAudio() override;
    MixerAudio(const MixerAudio&) = delete;
    MixerAudio& operator=(const MixerAudio&) = delete;

    // Whether a device was opened.
    bool Audible() const { return open_; }

    bool LoadEffect(const std::string& path) override;
    void PlayEffect(const std::string& path, float volumeScale = 1.0f) override;
    void SetEffectVolume(float volume) override;
    float EffectVolume() const override { return effectVolume_; }

    bool SetMusic(const std::string& path) override;
    void ClearMusic() override;
    const std::string& MusicPath() const override { return musicPath_; }
    void PlayMusic(bool loop) override;
    void StopMusic() override;
    void PauseMusic() override;
    void ResumeMusic() override;
    bool IsMusicPlaying() const override;
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    struct MusicDeleter {
        void operator()(_Mix_Music* music) const;
    };

    Mix_Chunk* Effect(const std::string& path);
    int FreeChannel();

    bool open_ = false;
    // Effect clips by path; a clip that failed to load is kept as null so it is reported once.
    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> effects_;
    std::unique_ptr<_Mix_Music, MusicDeleter> music_;
    std::string musicPath_;
    float effectVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
