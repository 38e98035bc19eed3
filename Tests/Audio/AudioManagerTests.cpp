/*
 * Exercises the audio manager with OpenAL running in real time: starting, pausing, looping and
 * stopping voices, the limit of the voice pool, volumes, and closing and reopening the device. The
 * manager is a singleton, so tests share it, and the fixture calls Initialize and creates one
 * short tone before each of its tests. Play fills a Voice owned by the caller, which refers to a
 * channel of the manager; Update takes back the channels whose sound has ended. Many tests
 * therefore wait in real time and call Update before they look at the counts.
 */
#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"
#include "Core/Foundation/ConsoleD.h"
#include "Support/TempFolder.h"

#include <AL/al.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <limits>

namespace Orvax::Audio {
namespace {
using Testing::FixturePath;
using Testing::WaitUntil;

// The real-time null back-end of OpenAL Soft: the mixer runs, nothing is heard.
class AudioManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio.Initialize()) << "the null audio back-end should open";
        // This tone is the one sound each fixture test starts with, which is why later tests
        // expect a count of 1 after another sound has failed or been freed.
        shortTone = audio.CreateSound(FixturePath("tone-short.mp3").c_str());
        ASSERT_NE(shortTone, nullptr);
    }

    // Waits until the manager has taken back every voice whose sound has ended.
    bool WaitForFreeVoices(std::size_t count)
    {
        // The condition calls Update itself, because waiting alone would not return ended voices
        // to the pool. Looping or paused voices do not end, so waiting for the full pool while one
        // exists runs into the three-second limit.
        return WaitUntil(
            [&] {
                audio.Update();
                return audio.GetFreeVoiceCount() >= count;
            },
            3.0);
    }

    // Asks OpenAL for the gain actually applied, which can differ from the volume stored in the
    // voice. The voice must have a channel. The starting value of -1 is no valid gain, so a failed
    // query cannot pass for silence.
    static float SourceGain(const Voice& voice)
    {
        float gain = -1.0f;
        alGetSourcef(voice.GetChannel()->GetSource(), AL_GAIN, &gain);
        return gain;
    }

    AudioManager& audio = AudioManager::GetInstance();
    Sound* shortTone = nullptr;
};

// The volume of 0.7 differs from the 1.0 that a successful Play writes, so a test can tell whether
// Play left its output voice alone.
Voice Marked()
{
    Voice voice;
    voice.volume = 0.7f;
    return voice;
}
}  // namespace

TEST(AudioWithoutDevice, EveryOperationDoesNothing)
{
    // Has to be set before Initialize, since OpenAL Soft chooses its back-end from this variable.
    setenv("ALSOFT_DRIVERS", "no-such-back-end", 1);
    AudioManager& audio = AudioManager::GetInstance();
    EXPECT_FALSE(audio.Initialize());
    EXPECT_EQ(audio.GetSystem(), nullptr);
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    ASSERT_FALSE(log.empty());
    EXPECT_NE(log[log.size() - 1].find("without sound"), std::string::npos);
    EXPECT_EQ(audio.CreateSound(FixturePath("tone-short.mp3").c_str()), nullptr);
    EXPECT_EQ(audio.GetSoundCount(), 0u);

    // A record the manager did not create, so the calls below have something non-null to work on
    // and must still leave it and the voice alone.
    Sound record;
    Voice out = Marked();
    audio.Play(&record, false, out);
    EXPECT_FALSE(out.channel.IsSet());
    EXPECT_FLOAT_EQ(out.volume, 0.7f);

    audio.Loop(&out);
    audio.FreeVoice(&out);
    audio.FreeSound(&record);
    audio.StopAll();
    audio.Update();
    // Without a device the pool is neither free nor used, though the total still reports its fixed
    // size; callers cannot derive one count from the other two here.
    EXPECT_EQ(audio.GetFreeVoiceCount(), 0u);
    EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
    EXPECT_EQ(audio.GetTotalVoiceCount(), AudioManager::kVoiceCount);
}

TEST_F(AudioManagerTest, SoundsThatCannotBeDecodedGiveNullAndALogLineNamingTheFile)
{
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    for (const char* name : {"missing.mp3", "empty.mp3", "not-audio.mp3"}) {
        SCOPED_TRACE(name);
        // The log is held by reference, so the old size doubles as the index of the next line.
        // Requiring exactly one new line also catches failures that are reported twice.
        const std::size_t linesBefore = log.size();
        EXPECT_EQ(audio.CreateSound(FixturePath(name).c_str()), nullptr);
        ASSERT_EQ(log.size(), linesBefore + 1);
        EXPECT_NE(log[linesBefore].find(FixturePath(name)), std::string::npos) << log[linesBefore];
    }
    EXPECT_EQ(audio.GetSoundCount(), 1u);
}

// The decoder never opens the path itself: a pipe would block it for good, a device would never end.
TEST_F(AudioManagerTest, OnlyRegularFilesAreDecoded)
{
    OrvaxTest::TempFolder folder("odd-sounds");
    // Opening a pipe for reading blocks until a writer appears, and none ever does here, so a
    // regression would show as a hang.
    ASSERT_EQ(mkfifo(folder.File("pipe.mp3").c_str(), 0600), 0);
    // The link is followed before the type is judged: the expected message speaks of a device, not
    // of a link.
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.mp3"));
    std::filesystem::create_directory(folder.File("folder.mp3"));
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    for (const auto& [name, reason] :
         {std::pair{"pipe.mp3", "is a pipe, not a file"}, std::pair{"zero.mp3", "is a device, not a file"},
          std::pair{"folder.mp3", "is a folder, not a file"}}) {
        SCOPED_TRACE(name);
        const std::size_t linesBefore = log.size();
        EXPECT_EQ(audio.CreateSound(folder.File(name).c_str()), nullptr);
        ASSERT_EQ(log.size(), linesBefore + 1);
        EXPECT_NE(log[linesBefore].find(folder.File(name)), std::string::npos) << log[linesBefore];
        EXPECT_NE(log[linesBefore].find(reason), std::string::npos) << log[linesBefore];
    }
}

TEST_F(AudioManagerTest, CreateAndFreeKeepTheSoundCount)
{
    Sound* stereo = audio.CreateSound(FixturePath("tone-stereo.mp3").c_str());
    ASSERT_NE(stereo, nullptr);
    EXPECT_EQ(stereo->name, FixturePath("tone-stereo.mp3"));
    // MP3 stores audio in whole frames, about 26 ms each at 44.1 kHz, so the decoded length may
    // differ slightly from the nominal second.
    EXPECT_NEAR(stereo->buffer->GetSeconds(), 1.0, 0.03);
    EXPECT_EQ(audio.GetSoundCount(), 2u);

    Voice playing;
    audio.Play(stereo, false, playing);
    ASSERT_TRUE(playing.IsValid());
    // Freeing drops the buffer but leaves the record readable, which the following lines rely on.
    // The count goes from 2 to 1 here, and the second free must not take it to 0.
    audio.FreeSound(stereo);
    EXPECT_EQ(stereo->buffer, nullptr);
    EXPECT_FALSE(playing.IsValid()) << "freeing a sound stops what plays it";
    audio.FreeSound(stereo);
    EXPECT_EQ(audio.GetSoundCount(), 1u) << "a second free of the same sound counts nothing";
}

TEST_F(AudioManagerTest, PlayStartsOnceEvenThoughSoundsAreCreatedLooping)
{
    // The buffer's own mode says looping, yet a voice from Play must run once; repeating is asked
    // for per voice through Loop.
    EXPECT_TRUE(shortTone->buffer->GetMode().looping);
    Voice voice;
    audio.Play(shortTone, false, voice);
    ASSERT_TRUE(voice.IsValid());
    EXPECT_FALSE(voice.IsLooping());
    EXPECT_FALSE(voice.IsPaused());
    EXPECT_EQ(audio.GetUsedVoiceCount(), 1u);

    audio.Loop(&voice);
    EXPECT_TRUE(voice.IsLooping());
    // Sleeps past the end of the tone before Update, which would take the voice back if it had
    // stopped.
    Testing::Sleep(shortTone->buffer->GetSeconds() + 0.2);
    audio.Update();
    EXPECT_TRUE(voice.IsValid()) << "a looping sound plays on past its length";
}

TEST_F(AudioManagerTest, PausedVoiceStaysInUse)
{
    Voice voice;
    audio.Play(shortTone, true, voice);
    ASSERT_TRUE(voice.IsValid());
    EXPECT_TRUE(voice.IsPaused());
    // Longer than the tone itself, so Update must tell a paused voice from one that has ended.
    Testing::Sleep(shortTone->buffer->GetSeconds() + 0.1);
    audio.Update();
    EXPECT_TRUE(voice.IsValid());
    EXPECT_EQ(audio.GetUsedVoiceCount(), 1u);

    voice.SetPause(false);
    EXPECT_FALSE(voice.IsPaused());
    EXPECT_TRUE(WaitForFreeVoices(AudioManager::kVoiceCount)) << "once resumed it ends and is reclaimed";
}

TEST_F(AudioManagerTest, VoicePoolRunsOutAtOneHundredAndRefillsAfterUpdate)
{
    for (std::uint64_t i = 0; i < AudioManager::kVoiceCount; ++i) {
        // The local Voice is destroyed on every pass while its sound plays on, so losing the
        // handle does not return the channel: the used count still reaches 100.
        Voice voice;
        audio.Play(shortTone, false, voice);
        ASSERT_TRUE(voice.IsValid()) << "voice " << i;
    }
    EXPECT_EQ(audio.GetUsedVoiceCount(), 100u);
    EXPECT_EQ(audio.GetFreeVoiceCount(), 0u);

    // With the pool empty, Play must not write to its output at all; the marked volume shows that.
    // The same voice is filled normally once a channel is free again, which resets its volume to
    // 1.
    Voice out = Marked();
    audio.Play(shortTone, false, out);
    EXPECT_FALSE(out.channel.IsSet());
    EXPECT_FLOAT_EQ(out.volume, 0.7f);

    ASSERT_TRUE(WaitForFreeVoices(1));
    audio.Play(shortTone, false, out);
    EXPECT_TRUE(out.IsValid());
    EXPECT_FLOAT_EQ(out.volume, 1.0f);
}

TEST_F(AudioManagerTest, StopAllFreesEveryVoice)
{
    Voice voices[5];
    for (Voice& voice : voices) {
        audio.Play(shortTone, false, voice);
        // Looped so that no voice can end by itself; only StopAll can explain the empty pool.
        audio.Loop(&voice);
    }
    ASSERT_EQ(audio.GetUsedVoiceCount(), 5u);
    audio.StopAll();
    EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
    EXPECT_EQ(audio.GetFreeVoiceCount(), 100u);
    for (const Voice& voice : voices)
        EXPECT_FALSE(voice.IsValid());
}

TEST_F(AudioManagerTest, FreeVoiceTakesACopyAndNeverFreesTwice)
{
    Voice copy;
    audio.Play(shortTone, false, copy);
    audio.Loop(&copy);
    audio.FreeVoice(&copy);
    EXPECT_FALSE(copy.IsValid());
    EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
    EXPECT_EQ(audio.GetFreeVoiceCount(), 100u);
    // Freeing again must leave 100 free voices. A count of 101 would mean the channel is listed
    // twice and could be handed to two sounds at once.
    audio.FreeVoice(&copy);
    EXPECT_EQ(audio.GetFreeVoiceCount(), 100u) << "a voice appears once in the free list";
}

TEST_F(AudioManagerTest, StaleCopyNeverReachesTheSoundThatReusedItsChannel)
{
    Voice stale;
    audio.Play(shortTone, false, stale);
    ASSERT_TRUE(WaitForFreeVoices(AudioManager::kVoiceCount));
    Voice current;
    audio.Play(shortTone, false, current);
    audio.Loop(&current);
    // Both handles now name the same channel, so the channel alone cannot tell them apart; the
    // stale one must be recognised by something else.
    ASSERT_EQ(current.channel.channel, stale.channel.channel) << "the first idle channel is reused";

    // The values are chosen to differ from the current sound, which is unpaused at gain 1, pitch 1
    // and looping, so a call that leaked through would be visible below.
    stale.SetPause(true);
    stale.SetVolume(0.0f);
    stale.SetPitch(3.0f);
    stale.SetLoop(false);
    audio.Loop(&stale);
    audio.FreeVoice(&stale);

    EXPECT_FALSE(stale.IsValid());
    // A stale voice answers like one without a channel: paused, with a pitch of 0.
    EXPECT_TRUE(stale.IsPaused());
    EXPECT_FLOAT_EQ(stale.GetPitch(), 0.0f);
    ASSERT_TRUE(current.IsValid());
    EXPECT_FALSE(current.IsPaused());
    EXPECT_TRUE(current.IsLooping());
    EXPECT_FLOAT_EQ(current.GetPitch(), 1.0f);
    EXPECT_FLOAT_EQ(SourceGain(current), 1.0f);
    EXPECT_EQ(audio.GetUsedVoiceCount(), 1u);
}

TEST_F(AudioManagerTest, MasterVolumeScalesThePlayingVoices)
{
    Voice early;
    audio.Play(shortTone, false, early);
    audio.Loop(&early);
    // Each call multiplies the gain of the voices playing at that moment, so two calls with 0.5
    // give 1.0 * 0.5 * 0.5 = 0.25. Setting the same value twice is therefore not a no-op.
    audio.SetMasterVolume(0.5f);
    audio.SetMasterVolume(0.5f);
    EXPECT_FLOAT_EQ(SourceGain(early), 0.25f);
    EXPECT_FLOAT_EQ(early.volume, 1.0f) << "the copy keeps what its owner asked for";

    Voice late;
    audio.Play(shortTone, false, late);
    EXPECT_FLOAT_EQ(SourceGain(late), 1.0f) << "voices started later are not scaled";
}

TEST_F(AudioManagerTest, MasterVolumeIsClamped)
{
    // NaN needs its own row because it compares false with both limits; it must end up as 0.
    const struct {
        float given, stored;
    } cases[] = {{2.0f, 1.0f}, {-1.0f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.3f, 0.3f}};
    for (const auto& c : cases) {
        audio.SetMasterVolume(c.given);
        EXPECT_FLOAT_EQ(audio.GetMasterVolume(), c.stored) << "given " << c.given;
    }
}

TEST_F(AudioManagerTest, VoiceVolumeIsKeptAsGivenAndClampedOnTheChannel)
{
    Voice voice;
    audio.Play(shortTone, false, voice);
    audio.Loop(&voice);
    const struct {
        float given, gain;
    } cases[] = {{1.5f, 1.0f}, {-0.5f, 0.0f}, {std::numeric_limits<float>::quiet_NaN(), 0.0f}, {0.4f, 0.4f}};
    for (const auto& c : cases) {
        voice.SetVolume(c.given);
        // NaN is not equal to itself, so its row skips the comparison; the gain on the next line
        // is still checked.
        EXPECT_TRUE(voice.GetVolume() == c.given || std::isnan(c.given));
        EXPECT_FLOAT_EQ(SourceGain(voice), c.gain) << "given " << c.given;
    }
}

TEST_F(AudioManagerTest, VoiceWithoutChannelAnswersDefaults)
{
    Voice voice;
    // The volume lives in the voice and comes back unclamped even without a channel. Pause, loop
    // and pitch belong to the channel, so setting them has no effect and reading them gives
    // defaults.
    voice.SetVolume(3.0f);
    voice.SetPause(false);
    voice.SetLoop(true);
    voice.SetPitch(2.0f);
    EXPECT_FLOAT_EQ(voice.GetVolume(), 3.0f);
    EXPECT_TRUE(voice.IsPaused());
    EXPECT_FALSE(voice.IsLooping());
    EXPECT_FLOAT_EQ(voice.GetPitch(), 0.0f);
    EXPECT_FALSE(voice.IsValid());
}

TEST_F(AudioManagerTest, SoundGroupsAreCreatedOnceAndVoicesLeaveThem)
{
    SoundGroup& music = audio.GetSoundGroup("Music");
    EXPECT_FLOAT_EQ(music.volume, 1.0f);
    EXPECT_FLOAT_EQ(music.pitch, 1.0f);
    EXPECT_EQ(&audio.GetSoundGroup("Music"), &music);
    // The reference to the first group is used again after this creates another, so adding a group
    // must not move the existing ones.
    EXPECT_NE(&audio.GetSoundGroup("Effects"), &music);
    {
        // Entered twice to show how the destructor treats duplicates: leaving the scope takes the
        // list from 2 entries to 1.
        Voice member;
        member.group = &music.voices;
        music.voices.push_back(&member);
        music.voices.push_back(&member);
    }
    EXPECT_EQ(music.voices.size(), 1u) << "a destroyed voice removes its first entry";
}

TEST_F(AudioManagerTest, ShutdownClosesTheDeviceAndInitializeReopensIt)
{
    Voice voice;
    audio.Play(shortTone, false, voice);
    audio.Shutdown();
    EXPECT_EQ(audio.GetSystem(), nullptr);
    EXPECT_EQ(audio.GetSoundCount(), 0u);
    Voice out = Marked();
    audio.Play(shortTone, false, out);
    EXPECT_FALSE(out.channel.IsSet());

    ASSERT_TRUE(audio.Initialize());
    EXPECT_EQ(audio.GetFreeVoiceCount(), 100u);
    audio.Play(shortTone, false, out);
    EXPECT_FALSE(out.IsValid()) << "a sound of the closed device does not play on the new one";
    // The record survives the shutdown, but its sound is no longer counted; freeing it must not
    // take the unsigned count below 0.
    audio.FreeSound(shortTone);
    EXPECT_EQ(audio.GetSoundCount(), 0u);
}
}  // namespace Orvax::Audio
