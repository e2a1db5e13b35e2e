#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio.h"

namespace engine {

// The headless backend: plays nothing and records everything, so a test can assert which
// sounds the game asked for. The music channel keeps the state a real one would: a clip
// whose file does not exist is refused, and a clip played once ends when the test says so.
class RecordingAudio final : public Audio {
  public:
    struct PlayedEffect {
        std::string clip;
        float volumeScale = 1.0f;
        friend bool operator==(const PlayedEffect&, const PlayedEffect&) = default;
    };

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
    bool IsMusicPlaying() const override { return playing_ && !paused_; }
    void SetMusicVolume(float volume) override;
    float MusicVolume() const override { return musicVolume_; }

    // Every effect played, in order.
    const std::vector<PlayedEffect>& Effects() const { return effects_; }
    // Every music operation, in order: "set PATH", "set PATH failed", "clear", "play loop",
    // "play once", "stop", "pause", "resume", "volume V" (V with two decimals).
    const std::vector<std::string>& MusicLog() const { return musicLog_; }
    void ClearRecord();

    // A clip played once reaches its end; a looping one plays on.
    void FinishMusic();

  private:
    std::vector<PlayedEffect> effects_;
    std::vector<std::string> musicLog_;
    std::string musicPath_;
    bool playing_ = false;
    bool paused_ = false;
    bool looping_ = false;
    float effectVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace engine
