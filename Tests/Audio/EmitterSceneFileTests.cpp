// Emitters as the factory makes them and as level files store them.

#include "Audio/AudioTestSupport.h"
#include "Audio/Components/Audio3DEmitter.h"
#include "Audio/Components/AudioEmitter.h"
#include "Core/Factory.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>
#include <memory>

namespace Orvax::Audio {
namespace {
using nlohmann::json;

// A file that cannot be opened yields an empty string, on which json::parse then throws.
std::string ReadFixture(const std::string& name)
{
    std::ifstream file(Testing::FixturePath(name));
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The four-space indent and the final newline have to match the fixture's layout, because one test
// compares the text itself. The json type keeps object keys sorted, so the order in which they
// were written does not matter.
std::string SavedLevel()
{
    json level;
    World::GetInstance().SaveSceneJ(level);
    return level.dump(4) + "\n";
}

// Loading needs the component names registered with the factory, and the world is shared between
// tests, so it is emptied before each one.
class EmitterSceneFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Factory::RegisterComponents();
        World::GetInstance().ClearLevel(true);
    }

    // Gives null both when the object has no component at that index and when the component is of
    // another type, which lets a test detect a skipped emitter. The first space and the object
    // itself must exist.
    template <typename Emitter>
    static Emitter* LoadedEmitter(std::size_t object, std::size_t index)
    {
        GameObject* owner = World::GetInstance().GetSpaces()[0]->GetObjectById(object);
        return index < owner->GetComponentCount() ? dynamic_cast<Emitter*>(owner->GetComponent(index)) : nullptr;
    }
};
}  // namespace

TEST_F(EmitterSceneFiles, FactoryMakesBothEmitters)
{
    std::unique_ptr<Component> plain(Factory::CreateComponent("Sound Emitter"));
    std::unique_ptr<Component> placed(Factory::CreateComponent("3D Sound Emitter"));
    EXPECT_NE(dynamic_cast<AudioEmitter*>(plain.get()), nullptr);
    EXPECT_NE(dynamic_cast<Audio3DEmitter*>(placed.get()), nullptr);
}

// Checks the fields as well as the saved text, since a value that was read into the wrong field
// and written back from there would still reproduce the file.
TEST_F(EmitterSceneFiles, LevelWithEmittersReadsAndSavesUnchanged)
{
    const std::string golden = ReadFixture("emitters.olevel");
    json document = json::parse(golden);
    World::GetInstance().LoadSceneJ(document);

    const AudioEmitter* music = LoadedEmitter<AudioEmitter>(0, 0);
    ASSERT_NE(music, nullptr);
    EXPECT_EQ(music->file, "Sounds\\Music.mp3");
    EXPECT_TRUE(music->loop);
    const Audio3DEmitter* wind = LoadedEmitter<Audio3DEmitter>(1, 0);
    ASSERT_NE(wind, nullptr);
    EXPECT_EQ(wind->file, "Sounds\\Wind.mp3");
    EXPECT_FLOAT_EQ(wind->centerFreq, 1500.0f);
    EXPECT_FLOAT_EQ(wind->customLevel, 0.75f);
    EXPECT_FLOAT_EQ(wind->doppler, 0.5f);
    EXPECT_FLOAT_EQ(wind->maxDistance, 10.0f);
    EXPECT_FLOAT_EQ(wind->minDistance, 0.0f);
    EXPECT_TRUE(wind->loop);
    EXPECT_EQ(SavedLevel(), golden);
}

TEST_F(EmitterSceneFiles, LevelWithoutLoopKeySavesLoopFalse)
{
    json document = json::parse(ReadFixture("emitters.olevel"));
    // A reference into the document, so the erase changes what is loaded and the later assignment
    // changes what the save is compared with.
    json& components = document["Spaces"][0]["GameObjects"][0]["Components"];
    components[0].erase("Loop");
    World::GetInstance().LoadSceneJ(document);
    ASSERT_NE(LoadedEmitter<AudioEmitter>(0, 0), nullptr);
    EXPECT_FALSE(LoadedEmitter<AudioEmitter>(0, 0)->loop);
    components[0]["Loop"] = false;
    // Compares parsed values, so the layout of the text plays no part here.
    EXPECT_EQ(json::parse(SavedLevel()), document);
}

TEST_F(EmitterSceneFiles, PlacedEmitterWithAMissingKeyIsSkippedWithALogLine)
{
    json document = json::parse(ReadFixture("emitters.olevel"));
    document["Spaces"][0]["GameObjects"][1]["Components"][0].erase("minD");
    // Held by reference, so the size read after the load includes the lines that the load added.
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    const std::size_t linesBefore = log.size();
    World::GetInstance().LoadSceneJ(document);
    // The object is still there but has no component at index 0, because the emitter that could
    // not be read was not attached.
    EXPECT_EQ(LoadedEmitter<Audio3DEmitter>(1, 0), nullptr);
    EXPECT_NE(LoadedEmitter<AudioEmitter>(0, 0), nullptr) << "the other objects load";
    EXPECT_GT(log.size(), linesBefore);
}
}  // namespace Orvax::Audio
