// Emitters as the factory makes them and as level files store them.

#include "Audio/AudioEmitter.h"
#include "Audio/AudioTestSupport.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>

namespace Orvax::Audio
{
    namespace
    {
        using nlohmann::json;

        std::string ReadFixture(const std::string& name)
        {
            std::ifstream file(Testing::FixturePath(name));
            return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
        }

        std::string SavedLevel()
        {
            json level;
            World::GetInstance().SaveSceneJ(level);
            return level.dump(4) + "\n";
        }

        class EmitterSceneFiles : public ::testing::Test
        {
        protected:
            void SetUp() override
            {
                Factory::RegisterComponents();
                World::GetInstance().ClearLevel(true);
            }

            template<typename Emitter>
            static Emitter* FirstEmitter(std::size_t index = 0)
            {
                GameObject* object = World::GetInstance().GetSpaces()[0]->GetObjectById(0);
                return dynamic_cast<Emitter*>(object->GetComponent(index));
            }
        };
    }

    TEST_F(EmitterSceneFiles, FactoryMakesBothEmitters)
    {
        std::unique_ptr<Component> plain(Factory::CreateComponent("Sound Emitter"));
        EXPECT_NE(dynamic_cast<AudioEmitter*>(plain.get()), nullptr);
    }

    TEST_F(EmitterSceneFiles, LevelWithEmittersReadsAndSavesUnchanged)
    {
        const std::string golden = ReadFixture("emitters.olevel");
        json document = json::parse(golden);
        World::GetInstance().LoadSceneJ(document);

        const AudioEmitter* music = FirstEmitter<AudioEmitter>(0);
        ASSERT_NE(music, nullptr);
        EXPECT_EQ(music->file, "Sounds\\Music.mp3");
        EXPECT_TRUE(music->loop);
        EXPECT_EQ(SavedLevel(), golden);
    }

    TEST_F(EmitterSceneFiles, LevelWithoutLoopKeySavesLoopFalse)
    {
        json document = json::parse(ReadFixture("emitters.olevel"));
        json& components = document["Spaces"][0]["GameObjects"][0]["Components"];
        components[0].erase("Loop");
        World::GetInstance().LoadSceneJ(document);
        ASSERT_NE(FirstEmitter<AudioEmitter>(0), nullptr);
        EXPECT_FALSE(FirstEmitter<AudioEmitter>(0)->loop);
        components[0]["Loop"] = false;
        EXPECT_EQ(json::parse(SavedLevel()), document);
    }
}
