/*
 * Checks the life of a plain emitter's voice: started by BeginPlay, ended by the sound itself, by
 * the emitter's destruction or by a global stop, and given back to the audio manager's pool. Used
 * and free voice counts show whether a voice really went back. The emitters belong to the
 * fixture's owner, so resetting the owner destroys them. Two further tests cover reading and
 * saving the JSON keys.
 */
#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/Components/AudioEmitter.h"
#include "Audio/EmitterFixture.h"
#include "Core/GameObject.h"
#include "Core/Runtime/SystemManager.h"
#include "Core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>

namespace Orvax::Audio {
namespace {
using nlohmann::json;
using Testing::FixturePath;

using EmitterTest = Testing::EmitterFixture;
}  // namespace

TEST_F(EmitterTest, PlaysItsSoundOnceUnlessLooping)
{
    AudioEmitter& once = StartedEmitter<AudioEmitter>(false);
    AudioEmitter& looping = StartedEmitter<AudioEmitter>(true);
    ASSERT_NE(once.sound, nullptr);
    EXPECT_EQ(once.sound, looping.sound) << "one record serves every emitter of the file";
    EXPECT_TRUE(once.voice.IsValid());
    EXPECT_FALSE(once.voice.IsLooping());
    EXPECT_TRUE(looping.voice.IsLooping());

    // The looping emitter started at about the same time with the same sound, so once this voice
    // has ended, the other must have gone past its first round.
    ASSERT_TRUE(Testing::WaitUntil([&] { return !once.voice.IsValid(); }, 3.0)) << "the sound should end";
    // Lets the manager take back the ended voice before the used voices are counted.
    audio.Update();
    EXPECT_TRUE(looping.voice.IsValid()) << "the looping emitter sounds on past the sound's length";
    EXPECT_EQ(audio.GetUsedVoiceCount(), 1u);
}

// An empty name, a missing file, a file without audio and a .wav file must all end the same way:
// no sound record, no channel and no voice taken from the pool.
TEST_F(EmitterTest, FileThatNamesNoSoundLeavesItSilent)
{
    for (const std::string& file :
         {std::string(), FixturePath("missing.mp3"), FixturePath("not-audio.mp3"), FixturePath("tone-short.wav")}) {
        SCOPED_TRACE(file);
        AudioEmitter& emitter = StartedEmitter<AudioEmitter>(true, file);
        EXPECT_EQ(emitter.sound, nullptr);
        EXPECT_FALSE(emitter.voice.channel.IsSet());
    }
    EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
}

TEST_F(EmitterTest, DestroyedEmitterStopsItsSoundAndGivesItsVoiceBack)
{
    // A copy is needed because the emitter and its own voice are gone after the reset.
    const Voice copy = StartedEmitter<AudioEmitter>(true).voice;
    ASSERT_EQ(audio.GetUsedVoiceCount(), 1u);
    owner.reset();
    EXPECT_FALSE(copy.IsValid()) << "stopped, not paused";
    EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
    // The whole pool is 100 voices, so nothing is left in use.
    EXPECT_EQ(audio.GetFreeVoiceCount(), 100u);
}

// The emitter's destructor stops its voice, but here that voice ended long ago and its channel
// plays another sound. The assertion on equal channels makes sure that the reuse really happened.
TEST_F(EmitterTest, DestroyedEmitterLeavesTheSoundThatReusedItsChannelAlone)
{
    AudioEmitter& emitter = StartedEmitter<AudioEmitter>(false);
    ASSERT_TRUE(WaitForAllVoicesFree());
    Voice current;
    audio.Play(emitter.sound, false, current);
    ASSERT_EQ(current.channel.channel, emitter.voice.channel.channel);
    owner.reset();
    EXPECT_FALSE(current.IsPaused());
}

TEST_F(EmitterTest, EmitterKeysReadLoopOnlyWhenPresent)
{
    AudioEmitter emitter;
    emitter.loop = true;
    emitter.FetchComponent(json{{"file", "Sounds\\a.mp3"}});
    EXPECT_EQ(emitter.file, "Sounds\\a.mp3");
    EXPECT_TRUE(emitter.loop) << "no \"Loop\" key leaves the flag as it was";

    AudioEmitter fresh;
    fresh.FetchComponent(json{{"file", "b.mp3"}});
    EXPECT_FALSE(fresh.loop);
    fresh.FetchComponent(json{{"file", "c.mp3"}, {"Loop", true}});
    EXPECT_TRUE(fresh.loop);

    // The third value has a good file and a bad Loop. The file must therefore not be stored until
    // Loop has been read as well, or it would change to d.mp3.
    for (const json& bad : {json::object(), json{{"file", 3}}, json{{"file", "d.mp3"}, {"Loop", "yes"}}}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_THROW(fresh.FetchComponent(bad), json::exception);
        EXPECT_EQ(fresh.file, "c.mp3") << "a failed read changes nothing";
        EXPECT_TRUE(fresh.loop);
    }
}

// The saved flag comes from the emitter's setting and not from the state of its voice, so stopping
// the sound must not turn Loop into false in a saved level.
TEST_F(EmitterTest, SavedEmitterKeepsItsLoopWhetherPlayingOrNot)
{
    AudioEmitter& emitter = StartedEmitter<AudioEmitter>(true);
    json playing;
    emitter.SerializeComponent(playing);
    audio.StopAll();
    json stopped;
    emitter.SerializeComponent(stopped);
    EXPECT_EQ(playing, (json{{"file", FixturePath("tone-short.mp3")}, {"Loop", true}}));
    EXPECT_EQ(stopped, playing);

    AudioEmitter read;
    read.FetchComponent(playing);
    EXPECT_EQ(read.file, emitter.file);
    EXPECT_TRUE(read.loop);
}

// The direct voice belongs to no emitter, so a trigger that stopped only the emitters' voices
// would leave one in use. The switch goes on and then off, which leaves play mode off for later
// tests.
TEST_F(EmitterTest, ClearingTheLevelOrSwitchingPlayStopsEverySound)
{
    const struct {
        const char* name;
        std::function<void()> stopEverything;
    } triggers[] = {
        {"level clear", [] { World::GetInstance().ClearLevel(false); }},
        {"play switch on", [] { System::SystemManager::GetInstance().SetIsPlaying(true); }},
        {"play switch off", [] { System::SystemManager::GetInstance().SetIsPlaying(false); }},
    };
    for (const auto& trigger : triggers) {
        SCOPED_TRACE(trigger.name);
        AudioEmitter& emitter = StartedEmitter<AudioEmitter>(true);
        const Voice copy = emitter.voice;
        Voice direct;
        audio.Play(emitter.sound, false, direct);
        // A count of two also shows that the previous trigger left nothing behind.
        ASSERT_EQ(audio.GetUsedVoiceCount(), 2u);
        trigger.stopEverything();
        EXPECT_EQ(audio.GetUsedVoiceCount(), 0u);
        EXPECT_EQ(audio.GetFreeVoiceCount(), 100u);
        EXPECT_FALSE(copy.IsValid());
    }
}
}  // namespace Orvax::Audio
