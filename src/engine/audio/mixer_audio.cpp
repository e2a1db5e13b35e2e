#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr int kFirstChannels = 16;
// Beyond this many overlapping effects the oldest one gives way.
constexpr int kMostChannels = 64;

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mix_FreeChunk(chunk);
}

void MixerAudio::MusicDeleter::operator()(_Mix_Music* music) const {
    Mix_FreeMusic(music);
}

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Write(std::string("Audio: no sound device, playing silently (") + SDL_GetError() +
                   ")");
        return;
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    if ((Mix_Init(wanted) & wanted) != wanted)
        Log::Write(std::string("Audio: some music decoders are missing (") + Mix_GetError() + ")");
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::Write(std::string("Audio: no sound device, playing silently (") + Mix_GetError() +
                   ")");
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_AllocateChannels(kFirstChannels);
    open_ = true;
}

MixerAudio::~MixerAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    effects_.clear();
    music_.reset();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerAudio::Effect(const std::string& path) {
    if (auto found = effects_.find(path); found != effects_.end()) return found->second.get();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) Log::Write("Audio: cannot load effect " + path + " (" + Mix_GetError() + ")");
    effects_[path].reset(chunk);
    return chunk;
}

bool MixerAudio::LoadEffect(const std::string& path) {
    if (!open_) return IsFile(path);
    return Effect(path) != nullptr;
}

int MixerAudio::FreeChannel() {
    const int free = Mix_GroupAvailable(-1);
    if (free >= 0) return free;
    const int allocated = Mix_AllocateChannels(-1);
    if (allocated < kMostChannels) {
        Mix_AllocateChannels(std::min(allocated * 2, kMostChannels));
        return allocated;
    }
    const int oldest = Mix_GroupOldest(-1);
    Mix_HaltChannel(oldest);
    return oldest;
}

void MixerAudio::PlayEffect(const std::string& path, float volumeScale) {
    if (!open_) return;
    Mix_Chunk* chunk = Effect(path);
    if (!chunk) return;
    // The volume goes on the channel before the clip starts, so overlapping plays of the
    // same clip keep their own volumes.
    const int channel = FreeChannel();
    Mix_Volume(channel, MixerVolume(effectVolume_ * volumeScale));
    if (Mix_PlayChannel(channel, chunk, 0) < 0)
        Log::Write("Audio: cannot play effect " + path + " (" + Mix_GetError() + ")");
}

void MixerAudio::SetEffectVolume(float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool MixerAudio::SetMusic(const std::string& path) {
    if (!open_) {
        if (!IsFile(path)) return false;
        musicPath_ = path;
        return true;
    }
    Mix_Music* music = Mix_LoadMUS(path.c_str());
    if (!music) {
        Log::Write("Audio: cannot open music " + path + " (" + Mix_GetError() + ")");
        return false;
    }
    Mix_HaltMusic();
    music_.reset(music);
    musicPath_ = path;
    return true;
}

void MixerAudio::ClearMusic() {
    if (open_) Mix_HaltMusic();
    music_.reset();
    musicPath_.clear();
}

void MixerAudio::PlayMusic(bool loop) {
    if (!open_ || !music_) return;
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
        Log::Write("Audio: cannot play music " + musicPath_ + " (" + Mix_GetError() + ")");
        return;
    }
    Mix_VolumeMusic(MixerVolume(musicVolume_));
}

void MixerAudio::StopMusic() {
    if (open_) Mix_HaltMusic();
}

void MixerAudio::PauseMusic() {
    if (open_) Mix_PauseMusic();
}

void MixerAudio::ResumeMusic() {
    if (open_) Mix_ResumeMusic();
}

bool MixerAudio::IsMusicPlaying() const {
    return open_ && music_ && Mix_PlayingMusic() && !Mix_PausedMusic();
}

void MixerAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (open_) Mix_VolumeMusic(MixerVolume(musicVolume_));
}

}  // namespace engine
