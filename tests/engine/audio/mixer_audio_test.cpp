#include "engine/audio/mixer_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "engine/audio/audio_test_clip.h"
#include "engine/core/log.h"

namespace {

// Sets an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

  private:
    const char* name_;
    std::optional<std::string> old_;
};

long LinesContaining(const std::string& text) {
    const auto lines = engine::Log::Lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find(text) != std::string::npos;
    });
}

class MixerAudioTest : public testing::Test {
  protected:
    void SetUp() override {
        engine::Log::Clear();
        tone_ = WriteTestTone("zunder_mixer_tone.wav");
    }
    void TearDown() override { std::filesystem::remove(tone_); }

    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
    std::string tone_;
};

TEST_F(MixerAudioTest, PlaysOverlappingEffectsOnTheDummyDevice) {
    engine::MixerAudio audio;
    ASSERT_TRUE(audio.Audible());
    EXPECT_TRUE(audio.LoadEffect(tone_));
    // More overlapping effects than the mixer starts with channels.
    for (int i = 0; i < 40; ++i) audio.PlayEffect(tone_, i % 2 ? 0.75f : 1.0f);
    EXPECT_EQ(LinesContaining("Audio:"), 0) << engine::Log::Lines().front();

    const std::string missing = "/no/such/zunder/click.wav";
    EXPECT_FALSE(audio.LoadEffect(missing));
    audio.PlayEffect(missing);
    audio.PlayEffect(missing);
    EXPECT_EQ(LinesContaining("cannot load effect " + missing), 1) << "reported once";
}

TEST_F(MixerAudioTest, MusicChannelStreamsOneClip) {
    const std::string longTone = WriteTestTone("zunder_mixer_song.wav", 5.0);
    engine::MixerAudio audio;
    ASSERT_TRUE(audio.Audible());
    EXPECT_EQ(audio.MusicPath(), "");

    ASSERT_TRUE(audio.SetMusic(longTone));
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.SetMusicVolume(0.4f);
    audio.PlayMusic(true);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.4f);
    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());

    const std::string missing = "/no/such/zunder/song.mp3";
    EXPECT_FALSE(audio.SetMusic(missing));
    EXPECT_EQ(audio.MusicPath(), longTone);
    EXPECT_TRUE(audio.IsMusicPlaying()) << "a clip that cannot be opened leaves the channel alone";
    EXPECT_EQ(LinesContaining("cannot open music " + missing), 1);

    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    ASSERT_TRUE(audio.SetMusic(tone_));
    audio.PlayMusic(false);
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.ClearMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.MusicPath(), "");
    std::filesystem::remove(longTone);
}

// Half a second of a 440 Hz tone, made with sox and encoded with lame and oggenc.
TEST_F(MixerAudioTest, StreamsDownloadedSongFormats) {
    const auto clips = std::filesystem::path(ZUNDER_ASSET_DIR).parent_path() / "tests" / "engine" /
                       "audio" / "clips";
    engine::MixerAudio audio;
    ASSERT_TRUE(audio.Audible());
    for (const char* name : {"tone.mp3", "tone.ogg"}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(audio.SetMusic((clips / name).string()));
        audio.PlayMusic(false);
        EXPECT_TRUE(audio.IsMusicPlaying());
    }
    EXPECT_EQ(LinesContaining("Audio:"), 0);
}

// Settles a backend that was asked to open in the background.
void Open(engine::MixerAudio& audio) {
    audio.StartOpening();
    for (int i = 0; i < 500 && !audio.Poll(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST_F(MixerAudioTest, OpenedLaterItPlaysWhatWasAskedMeanwhile) {
    const std::string longTone = WriteTestTone("zunder_mixer_later.wav", 5.0);
    {
        engine::MixerAudio audio(false);
        EXPECT_FALSE(audio.Poll());
        EXPECT_TRUE(audio.LoadEffect(tone_));
        EXPECT_FALSE(audio.LoadEffect("/no/such/zunder/click.wav"));
        audio.PlayEffect(tone_);  // before the device: not played, not kept for later
        audio.SetMusicVolume(0.3f);
        ASSERT_TRUE(audio.SetMusic(longTone));
        audio.PlayMusic(true);
        EXPECT_TRUE(audio.IsMusicPlaying()) << "the game sees what it asked for";
        Open(audio);
        ASSERT_TRUE(audio.Audible());
        EXPECT_TRUE(audio.IsMusicPlaying());
        EXPECT_EQ(audio.MusicPath(), longTone);
        EXPECT_FLOAT_EQ(audio.MusicVolume(), 0.3f);
        audio.PlayEffect(tone_);
        EXPECT_EQ(LinesContaining("Audio:"), 0) << engine::Log::Lines().front();
    }

    // Paused while opening: still paused once open.
    engine::MixerAudio paused(false);
    ASSERT_TRUE(paused.SetMusic(longTone));
    paused.PlayMusic(false);
    paused.PauseMusic();
    Open(paused);
    EXPECT_FALSE(paused.IsMusicPlaying());
    paused.ResumeMusic();
    EXPECT_TRUE(paused.IsMusicPlaying());
    std::filesystem::remove(longTone);
}

TEST_F(MixerAudioTest, WithoutADeviceItStaysSilentAndSaysSoOnce) {
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    engine::MixerAudio audio;
    EXPECT_FALSE(audio.Audible());
    EXPECT_EQ(LinesContaining("no sound device"), 1);

    EXPECT_TRUE(audio.LoadEffect(tone_));
    audio.PlayEffect(tone_);
    EXPECT_TRUE(audio.SetMusic(tone_));
    EXPECT_FALSE(audio.SetMusic("/no/such/zunder/song.mp3"));
    audio.PlayMusic(true);
    audio.PauseMusic();
    audio.ResumeMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.MusicPath(), tone_);
    audio.StopMusic();
    EXPECT_EQ(LinesContaining("Audio:"), 1);

    engine::MixerAudio later(false);
    EXPECT_TRUE(later.SetMusic(tone_));
    later.PlayMusic(true);
    Open(later);
    EXPECT_FALSE(later.Audible());
    EXPECT_FALSE(later.IsMusicPlaying());
    EXPECT_EQ(LinesContaining("no sound device"), 2) << "one line for each backend";
}

}  // namespace
