#pragma once

#include <string>

namespace engine {

// The game's two playback channels. Clips are named by file path.
//
// Effect channel: short clips, decoded once and kept; each play is a one-shot that may
// overlap the ones still sounding. Music channel: holds one clip at a time, streamed from
// its file (OGG, MP3, WAV), played looped or once.
class Audio {
  public:
    virtual ~Audio() = default;

    // Decodes and keeps an effect clip; false when the file cannot be used.
    virtual bool LoadEffect(const std::string& path) = 0;
    // One-shot playback at the channel volume times `volumeScale` (0..1).
    virtual void PlayEffect(const std::string& path, float volumeScale = 1.0f) = 0;
    virtual void SetEffectVolume(float volume) = 0;
    virtual float EffectVolume() const = 0;

    // Puts a new clip on the music channel, stopping and releasing the one it held. When
    // the file cannot be opened the channel keeps its clip and false is returned.
    virtual bool SetMusic(const std::string& path) = 0;
    // Releases the channel's clip.
    virtual void ClearMusic() = 0;
    // The clip's file path; empty when the channel holds none.
    virtual const std::string& MusicPath() const = 0;
    // Starts the clip from its beginning.
    virtual void PlayMusic(bool loop) = 0;
    virtual void StopMusic() = 0;
    virtual void PauseMusic() = 0;
    virtual void ResumeMusic() = 0;
    // Playing and not paused.
    virtual bool IsMusicPlaying() const = 0;
    virtual void SetMusicVolume(float volume) = 0;
    virtual float MusicVolume() const = 0;
};

}  // namespace engine
