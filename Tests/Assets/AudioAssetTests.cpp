// Sound records through the resource manager (OpenAL's null device in tests).
#include <gtest/gtest.h>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Runtime/EngineImporters.h"
#include "Support/LogWatch.h"

using Orvax::ResourceManager;
using Orvax::Audio::AudioManager;

TEST(AudioAssets, SoundsImportAndCollectionReleasesThemOnce)
{
    ResourceManager& rm = ResourceManager::GetInstance();
    Orvax::Assets::Importers::RegisterEngineImporters(rm);
    AudioManager& audio = AudioManager::GetInstance();
    ASSERT_TRUE(audio.Initialize());

    const std::string tone = ORVAX_FIXTURES_DIR "/Audio/tone-short.mp3";
    Orvax::Assets::IResource* record = rm.GetResource(tone.c_str());
    ASSERT_NE(record, nullptr);
    EXPECT_STREQ(record->mType, "Audio");
    EXPECT_NE(record->mData, nullptr);
    // The exact count means that no other sound may be loaded when this test starts.
    EXPECT_EQ(audio.GetSoundCount(), 1u);

    OrvaxTest::LogWatch watch;
    Orvax::Assets::IResource* broken = rm.GetResource(ORVAX_FIXTURES_DIR "/Audio/not-audio.mp3");
    EXPECT_NE(watch.Take().find("not-audio.mp3"), std::string::npos);
    ASSERT_NE(broken, nullptr) << "registered with a null payload";
    // A file that fails to decode still gets a record, so callers must check mData as well as the
    // pointer.
    EXPECT_EQ(broken->mData, nullptr);

    // With the flags cleared and nothing requested since, both records go, the one with the null
    // payload included. Shutdown comes last, so the zero sound count is the collection's doing.
    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();
    EXPECT_EQ(audio.GetSoundCount(), 0u);
    EXPECT_EQ(rm.GetResourceCount(), 0u);
    audio.Shutdown();
}
