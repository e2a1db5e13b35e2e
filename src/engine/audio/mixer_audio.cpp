#include "engine/audio/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <alsa/asoundlib.h>

#include <algorithm>
#include <cstdarg>
#include <filesystem>
#include <mutex>
#include <utility>

#include "engine/core/log.h"
#include "engine/core/shared_library.h"

namespace engine {

// SDL2_mixer, opened on first use: with its decoders (FluidSynth, ModPlug and their own
// dependencies) it is a large part of what the loader would otherwise do at start.
struct MixerLibrary {
// clang-format off
#define ZUNDER_MIX_FUNCTIONS(X) \
    X(Init) \
    X(Quit) \
    X(OpenAudio) \
    X(CloseAudio) \
    X(AllocateChannels) \
    X(LoadWAV_RW) \
    X(FreeChunk) \
    X(GroupAvailable) \
    X(GroupOldest) \
    X(HaltChannel) \
    X(Volume) \
    X(PlayChannelTimed) \
    X(LoadMUS) \
    X(FreeMusic) \
    X(HaltMusic) \
    X(PlayMusic) \
    X(VolumeMusic) \
    X(PauseMusic) \
    X(ResumeMusic) \
    X(PlayingMusic) \
    X(PausedMusic)
// clang-format on
#define ZUNDER_MIX_MEMBER(name) decltype(&::Mix_##name) name = nullptr;
    ZUNDER_MIX_FUNCTIONS(ZUNDER_MIX_MEMBER)
#undef ZUNDER_MIX_MEMBER
};

namespace {

constexpr int kFirstChannels = 16;
// Beyond this many overlapping effects the oldest one gives way.
constexpr int kMostChannels = 64;

// Null when SDL2_mixer cannot be opened.
const MixerLibrary* Mixer() {
    static std::once_flag once;
    static MixerLibrary mix;
    static bool ok = false;
    std::call_once(once, [] {
        SharedLibrary library(ZUNDER_MIXER_SONAME);
        ok = library.ok();
#define ZUNDER_MIX_FIND(name) ok = library.Find(mix.name, "Mix_" #name) && ok;
        ZUNDER_MIX_FUNCTIONS(ZUNDER_MIX_FIND)
#undef ZUNDER_MIX_FIND
    });
    return ok ? &mix : nullptr;
}

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// ALSA reports every card it probes for on standard error; the player gets our one
// line instead, unless the log is wanted on the console (--verbose).
void QuietAlsa() {
    if (Log::Verbose()) return;
    static SharedLibrary alsa("libasound.so.2");
    decltype(&::snd_lib_error_set_handler) setHandler = nullptr;
    if (alsa.ok() && alsa.Find(setHandler, "snd_lib_error_set_handler"))
        setHandler(&IgnoreAlsaError);
}

int MixerVolume(float volume) {
    return static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f);
}

bool IsFile(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

}  // namespace

void MixerAudio::ChunkDeleter::operator()(Mix_Chunk* chunk) const {
    Mixer()->FreeChunk(chunk);
}

void MixerAudio::MusicDeleter::operator()(_Mix_Music* music) const {
    Mixer()->FreeMusic(music);
}

MixerAudio::MixerAudio(bool openNow) {
    if (openNow) Settle(OpenDevice({}));
}

MixerAudio::~MixerAudio() {
    // A device still opening is waited for, so it can be closed.
    Join();
    if (state_ != State::Open) return;
    const MixerLibrary& mix = *Mixer();
    mix.HaltChannel(-1);
    mix.HaltMusic();
    effects_.clear();
    music_.reset();
    mix.CloseAudio();
    mix.Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

MixerAudio::Opened MixerAudio::OpenDevice(std::vector<std::string> effects) {
    Opened opened;
    const MixerLibrary* mix = Mixer();
    if (!mix) {
        Log::Notice("Audio: SDL2_mixer is missing, playing silently");
        return opened;
    }
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Notice(std::string("Audio: no sound device, playing silently (") + SDL_GetError() +
                    ")");
        return opened;
    }
    const int wanted = MIX_INIT_OGG | MIX_INIT_MP3;
    if ((mix->Init(wanted) & wanted) != wanted)
        Log::Write(std::string("Audio: some music decoders are missing (") + SDL_GetError() + ")");
    if (mix->OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 2048) != 0) {
        Log::Notice(std::string("Audio: no sound device, playing silently (") + SDL_GetError() +
                    ")");
        mix->Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return opened;
    }
    mix->AllocateChannels(kFirstChannels);
    opened.ok = true;
    for (std::string& path : effects) {
        Chunk chunk(mix->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1));
        if (!chunk) Log::Write("Audio: cannot load effect " + path + " (" + SDL_GetError() + ")");
        opened.effects.emplace_back(std::move(path), std::move(chunk));
    }
    return opened;
}

void MixerAudio::StartOpening() {
    if (state_ != State::Closed) return;
    state_ = State::Opening;
    opening_ = std::make_unique<Opening>();
    opening_->effects = wantedEffects_;
    thread_ = SDL_CreateThread(
        [](void* data) {
            auto& opening = *static_cast<Opening*>(data);
            opening.opened = OpenDevice(std::move(opening.effects));
            opening.done = true;
            return 0;
        },
        "audio-open", opening_.get());
    // Without a thread the device opens here, late but not lost.
    if (!thread_) {
        opening_.reset();
        Settle(OpenDevice(wantedEffects_));
    }
}

void MixerAudio::Join() {
    if (!thread_) return;
    SDL_WaitThread(thread_, nullptr);
    thread_ = nullptr;
    Opened opened = std::move(opening_->opened);
    opening_.reset();
    Settle(std::move(opened));
}

bool MixerAudio::Poll() {
    if (state_ != State::Opening) return state_ != State::Closed;
    if (!opening_ || !opening_->done) return false;
    Join();
    return true;
}

void MixerAudio::Settle(Opened opened) {
    wantedEffects_.clear();
    if (!opened.ok) {
        state_ = State::Silent;
        return;
    }
    state_ = State::Open;
    for (auto& [path, chunk] : opened.effects) effects_[path] = std::move(chunk);
    if (musicPath_.empty()) return;
    const std::string path = std::exchange(musicPath_, {});
    if (!SetMusic(path) || !musicWanted_) return;
    PlayMusic(musicLoops_);
    if (musicPaused_) PauseMusic();
}

Mix_Chunk* MixerAudio::Effect(const std::string& path) {
    if (auto found = effects_.find(path); found != effects_.end()) return found->second.get();
    Mix_Chunk* chunk = Mixer()->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!chunk) Log::Write("Audio: cannot load effect " + path + " (" + SDL_GetError() + ")");
    effects_[path].reset(chunk);
    return chunk;
}

bool MixerAudio::LoadEffect(const std::string& path) {
    if (state_ == State::Open) return Effect(path) != nullptr;
    if (!IsFile(path)) return false;
    if (state_ == State::Closed) wantedEffects_.push_back(path);
    return true;
}

int MixerAudio::FreeChannel() {
    const MixerLibrary& mix = *Mixer();
    const int free = mix.GroupAvailable(-1);
    if (free >= 0) return free;
    const int allocated = mix.AllocateChannels(-1);
    if (allocated < kMostChannels) {
        mix.AllocateChannels(std::min(allocated * 2, kMostChannels));
        return allocated;
    }
    const int oldest = mix.GroupOldest(-1);
    mix.HaltChannel(oldest);
    return oldest;
}

void MixerAudio::PlayEffect(const std::string& path, float volumeScale) {
    if (state_ != State::Open) return;
    Mix_Chunk* chunk = Effect(path);
    if (!chunk) return;
    // The volume goes on the channel before the clip starts, so overlapping plays of the
    // same clip keep their own volumes.
    const int channel = FreeChannel();
    Mixer()->Volume(channel, MixerVolume(effectVolume_ * volumeScale));
    if (Mixer()->PlayChannelTimed(channel, chunk, 0, -1) < 0)
        Log::Write("Audio: cannot play effect " + path + " (" + SDL_GetError() + ")");
}

void MixerAudio::SetEffectVolume(float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool MixerAudio::SetMusic(const std::string& path) {
    if (state_ != State::Open) {
        if (!IsFile(path)) return false;
        musicPath_ = path;
        musicWanted_ = false;
        return true;
    }
    Mix_Music* music = Mixer()->LoadMUS(path.c_str());
    if (!music) {
        Log::Write("Audio: cannot open music " + path + " (" + SDL_GetError() + ")");
        return false;
    }
    Mixer()->HaltMusic();
    music_.reset(music);
    musicPath_ = path;
    return true;
}

void MixerAudio::ClearMusic() {
    if (state_ == State::Open) Mixer()->HaltMusic();
    music_.reset();
    musicPath_.clear();
    musicWanted_ = false;
}

void MixerAudio::PlayMusic(bool loop) {
    if (state_ != State::Open) {
        musicWanted_ = !musicPath_.empty();
        musicLoops_ = loop;
        musicPaused_ = false;
        return;
    }
    if (!music_) return;
    if (Mixer()->PlayMusic(music_.get(), loop ? -1 : 1) != 0) {
        Log::Write("Audio: cannot play music " + musicPath_ + " (" + SDL_GetError() + ")");
        return;
    }
    Mixer()->VolumeMusic(MixerVolume(musicVolume_));
}

void MixerAudio::StopMusic() {
    musicWanted_ = false;
    if (state_ == State::Open) Mixer()->HaltMusic();
}

void MixerAudio::PauseMusic() {
    musicPaused_ = true;
    if (state_ == State::Open) Mixer()->PauseMusic();
}

void MixerAudio::ResumeMusic() {
    musicPaused_ = false;
    if (state_ == State::Open) Mixer()->ResumeMusic();
}

bool MixerAudio::IsMusicPlaying() const {
    // Until the device is there, what was asked for is what the game sees.
    if (state_ == State::Closed || state_ == State::Opening) return musicWanted_ && !musicPaused_;
    return state_ == State::Open && music_ && Mixer()->PlayingMusic() && !Mixer()->PausedMusic();
}

void MixerAudio::SetMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (state_ == State::Open) Mixer()->VolumeMusic(MixerVolume(musicVolume_));
}

}  // namespace engine
