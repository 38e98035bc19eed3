#pragma once
// A running audio manager (null back-end) with the engine's importers, and an owner for emitters.

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Audio/AudioTestSupport.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Orvax::Audio::Testing {
class EmitterFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(audio.Initialize());
        Assets::Importers::RegisterEngineImporters(ResourceManager::GetInstance());
        owner = std::make_unique<GameObject>();
    }

    // An emitter of `file` (the short tone by default) attached to `owner`, started as the BeginPlay
    // pass would.
    template <typename Emitter>
    Emitter& StartedEmitter(bool loop, const std::string& file = FixturePath("tone-short.mp3"))
    {
        auto* emitter = new Emitter();
        emitter->file = file;
        emitter->loop = loop;
        owner->AddComp(emitter);
        emitter->BeginPlay();
        return *emitter;
    }

    bool WaitForAllVoicesFree()
    {
        return WaitUntil(
            [&] {
                audio.Update();
                return audio.GetUsedVoiceCount() == 0;
            },
            3.0);
    }

    AudioManager& audio = AudioManager::GetInstance();
    std::unique_ptr<GameObject> owner;
};
}  // namespace Orvax::Audio::Testing
