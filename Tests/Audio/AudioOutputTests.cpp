// What the device really plays, read back from the file OpenAL Soft's wave back-end writes in real time.

#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Orvax::Audio {
namespace {
using Testing::CapturedAudio;
using Testing::Sleep;

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio.Initialize()) << "the wave back-end should open";
        tone = audio.CreateSound(Testing::FixturePath("tone-short.mp3").c_str());
        ASSERT_NE(tone, nullptr);
        length = tone->buffer->GetSeconds();
    }

    // Closes the device so the file is complete, then reads it.
    CapturedAudio Played()
    {
        audio.Shutdown();
        return capture.Read();
    }

    Testing::WaveCapture capture;  // before the device opens
    AudioManager& audio = AudioManager::GetInstance();
    Sound* tone = nullptr;
    double length = 0.0;
};
}  // namespace

TEST_F(AudioOutputTest, SoundPlayedOnceSoundsForItsLengthThenFallsSilent)
{
    Voice voice;
    audio.Play(tone, false, voice);
    Sleep(length + 0.4);
    const CapturedAudio played = Played();
    const auto [start, end] = played.LoudStretch();
    ASSERT_GE(start, 0.0) << "nothing was heard";
    EXPECT_NEAR(end - start, length, 0.03);
    EXPECT_LT(played.Rms(end + 0.01, played.Seconds()), 0.001f);
    EXPECT_GT(played.Seconds() - end, 0.2) << "the capture should go on well past the sound";
}

TEST_F(AudioOutputTest, LoopedSoundKeepsSoundingPastItsLength)
{
    Voice voice;
    audio.Play(tone, false, voice);
    audio.Loop(&voice);
    Sleep(3 * length + 0.1);
    const CapturedAudio played = Played();
    const auto [start, end] = played.LoudStretch();
    ASSERT_GE(start, 0.0) << "nothing was heard";
    EXPECT_GT(end - start, 2.5 * length);
    // No gap between repeats: every 5 ms window from the start on is loud.
    for (double t = start; t + 0.005 < end; t += 0.005)
        ASSERT_GT(played.Rms(t, t + 0.005), 0.02f) << "silent at " << t << " s";
}

TEST_F(AudioOutputTest, PausedVoiceIsSilent)
{
    Voice startedPaused;
    audio.Play(tone, true, startedPaused);
    Voice pausedLater;
    const auto playedAt = std::chrono::steady_clock::now();
    audio.Play(tone, false, pausedLater);
    audio.Loop(&pausedLater);
    Sleep(0.1);
    pausedLater.SetPause(true);
    const double pausedAt = std::chrono::duration<double>(std::chrono::steady_clock::now() - playedAt).count();
    Sleep(length + 0.2);
    ASSERT_TRUE(startedPaused.IsValid() && pausedLater.IsValid());

    const CapturedAudio played = Played();
    const auto [start, end] = played.LoudStretch();
    ASSERT_GE(start, 0.0) << "the voice paused later should have been heard first";
    // One mixing period (about 23 ms) may still go out after the pause.
    EXPECT_LT(end - start, pausedAt + 0.05) << "sound went on after the pause";
    EXPECT_LT(played.Rms(end + 0.01, played.Seconds()), 0.001f);
}

TEST_F(AudioOutputTest, MasterVolumeHalvedTwiceQuartersTheLevel)
{
    Voice voice;
    audio.Play(tone, false, voice);
    audio.Loop(&voice);
    Sleep(0.3);
    audio.SetMasterVolume(0.5f);
    audio.SetMasterVolume(0.5f);
    Sleep(0.3);
    const CapturedAudio played = Played();
    const auto [start, end] = played.LoudStretch(0.01f);
    ASSERT_GE(start, 0.0) << "nothing was heard";
    // Windows well away from the moment of the change, wherever the mixer placed it.
    const float full = played.Rms(start + 0.05, start + 0.2);
    const float quarter = played.Rms(end - 0.2, end - 0.05);
    EXPECT_NEAR(quarter / full, 0.25f, 0.03f);
}
}  // namespace Orvax::Audio
