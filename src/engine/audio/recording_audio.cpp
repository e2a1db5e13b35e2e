/*
 * Backs the audio interface with plain members instead of a device, so every request can be read
 * back afterwards. Effects go into one list, while music calls each add a line of text to another,
 * including calls that change nothing, such as playing with no clip set. Music counts as playing
 * only while its playing flag is set and its paused flag is not.
 */
#include "engine/audio/recording_audio.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "engine/core/log.h"

namespace engine {

bool RecordingAudio::LoadEffect(const std::string& path) {
    std::error_code error;
    return std::filesystem::is_regular_file(path, error);
}

void RecordingAudio::PlayEffect(const std::string& path, float volumeScale) {
    effects_.push_back({path, volumeScale});
}

void RecordingAudio::SetEffectVolume(float volume) {
    effectVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

bool RecordingAudio::SetMusic(const std::string& path) {
    std::error_code error;
    // A refused clip leaves the previous clip and its playing state as they were.
    if (!std::filesystem::is_regular_file(path, error)) {
        musicLog_.push_back("set " + path + " failed");
        Log::Write("Audio: cannot open music " + path);
        return false;
    }
    musicLog_.push_back("set " + path);
    musicPath_ = path;
    playing_ = paused_ = false;
    return true;
}

void RecordingAudio::ClearMusic() {
    musicLog_.push_back("clear");
    musicPath_.clear();
    playing_ = paused_ = false;
}

void RecordingAudio::PlayMusic(bool loop) {
    musicLog_.push_back(loop ? "play loop" : "play once");
    if (musicPath_.empty()) return;
    playing_ = true;
    paused_ = false;
    looping_ = loop;
}

void RecordingAudio::StopMusic() {
    musicLog_.push_back("stop");
    playing_ = paused_ = false;
}

void RecordingAudio::PauseMusic() {
    musicLog_.push_back("pause");
    if (playing_) paused_ = true;
}

void RecordingAudio::ResumeMusic() {
    musicLog_.push_back("resume");
    paused_ = false;
}

void RecordingAudio::SetMusicVolume(float volume) {
    char text[32];
    // The log keeps the volume as asked, before clamping: 1.5 is logged as "volume 1.50" but
    // stored as 1.
    std::snprintf(text, sizeof text, "volume %.2f", volume);
    musicLog_.push_back(text);
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudio::ClearRecord() {
    effects_.clear();
    musicLog_.clear();
}

void RecordingAudio::FinishMusic() {
    if (!looping_) playing_ = paused_ = false;
}

}  // namespace engine
