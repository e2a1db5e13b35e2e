/*
 * Checks that RecordingAudio notes what it is asked to play and moves through the states of a
 * music channel. Effects go into a list with their volumes and music calls into a text log, while
 * FinishMusic stands for the clip reaching its end. SetMusic fails for a missing file, so the song
 * is written to disk first.
 */
#include "engine/audio/recording_audio.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/audio/audio_test_clip.h"
#include "engine/core/log.h"

namespace {

using engine::RecordingAudio;
using testing::ElementsAre;

TEST(RecordingAudio, RecordsOverlappingEffectsWithTheirVolumes) {
    RecordingAudio audio;
    // No such files are created here: effects are recorded by name without having to exist.
    audio.PlayEffect("pair_match.wav", 0.9f);
    audio.PlayEffect("bubble.wav", 0.75f);
    // Without a volume the effect is recorded at 1.0.
    audio.PlayEffect("bubble.wav");
    EXPECT_THAT(audio.Effects(), ElementsAre(RecordingAudio::PlayedEffect{"pair_match.wav", 0.9f},
                                             RecordingAudio::PlayedEffect{"bubble.wav", 0.75f},
                                             RecordingAudio::PlayedEffect{"bubble.wav", 1.0f}));
    audio.ClearRecord();
    EXPECT_TRUE(audio.Effects().empty());
}

TEST(RecordingAudio, MusicChannelKeepsTheStateOfARealOne) {
    const std::string song = WriteTestTone("zunder_recording_song.wav");
    const std::string missing = "/no/such/zunder/song.mp3";
    RecordingAudio audio;
    engine::Log::Clear();

    EXPECT_TRUE(audio.SetMusic(song));
    audio.PlayMusic(false);
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_FALSE(audio.SetMusic(missing));
    EXPECT_EQ(audio.MusicPath(), song) << "a clip that cannot be opened leaves the channel alone";
    EXPECT_TRUE(audio.IsMusicPlaying());
    EXPECT_TRUE(engine::Log::Contains("cannot open music " + missing));

    audio.PauseMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    audio.ResumeMusic();
    EXPECT_TRUE(audio.IsMusicPlaying());
    audio.FinishMusic();
    EXPECT_FALSE(audio.IsMusicPlaying()) << "a clip played once ends";

    audio.PlayMusic(true);
    audio.FinishMusic();
    EXPECT_TRUE(audio.IsMusicPlaying()) << "a looping clip plays on";
    audio.SetMusicVolume(0.5f);
    audio.StopMusic();
    EXPECT_FALSE(audio.IsMusicPlaying());
    EXPECT_EQ(audio.MusicPath(), song) << "stopping keeps the clip";
    audio.ClearMusic();
    // With the clip cleared this changes no state, yet it is still logged, which gives the last
    // entry below.
    audio.PlayMusic(true);
    EXPECT_FALSE(audio.IsMusicPlaying()) << "nothing to play";

    // The log holds requests in call order, failed ones too, with volumes written to two decimals.
    // The two FinishMusic calls leave no entry.
    EXPECT_THAT(audio.MusicLog(),
                ElementsAre("set " + song, "play once", "set " + missing + " failed", "pause",
                            "resume", "play loop", "volume 0.50", "stop", "clear", "play loop"));
    std::filesystem::remove(song);
}

}  // namespace
