// Every mutant of the engine's level files, read by the world directly and through a level change.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/RenderComp.h"
#include "Graphics/Pipeline.h"
#include "Physics/CollisionSystem.h"
#include "Support/LogWatch.h"
#include "Support/MutationSweep.h"

using namespace Orvax;

namespace {

const char* const kLevels[] = {
    "Projects/Demo/Content/Levels/Demo.olevel", "Projects/Demo/Content/LoadingScreen.olevel",
    "Tests/Fixtures/Scene/two-spaces.olevel",   "Tests/Fixtures/Physics/bodies.olevel",
    "Tests/Fixtures/Audio/emitters.olevel",
};

class LevelMutants : public OrvaxTest::MutationSweep, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override
    {
        MutationSweep::SetUp();
        ASSERT_NO_FATAL_FAILURE(ReadLevelUnderTest(GetParam(), original));
        project.Write("LoadingScreen.olevel",
                      OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Projects/Demo/Content/LoadingScreen.olevel")));
    }

    std::string original;
};

// A changed document either loads whole or throws the JSON library's error and leaves the world as it was.
TEST_P(LevelMutants, TheWorldReadsEachWholeOrNotAtAll) { ExpectEachMutantLoadsWholeOrNotAtAll(original); }

// A level change to a mutant file (through the importer, the loading screen, then the level itself) never
// throws, and a change back to the good file gives the good level.
TEST_P(LevelMutants, LevelChangesToEachLeaveTheEngineRunning)
{
    LevelManager& levels = LevelManager::GetInstance();
    project.Write("Good.olevel", original);
    auto changeDirectly = [&](const std::string& level) {
        levels.TransitionToLevel(level);
        levels.TerminateLoadingScreen();
        levels.Update();
        World::GetInstance().DestroyPendingRemovals();
    };
    changeDirectly("Good.olevel");
    const std::string loaded = OrvaxTest::WorldSignature();
    ASSERT_FALSE(loaded.empty());

    for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(original)) {
        SCOPED_TRACE(mutant.what);
        project.Write("Mutant.olevel", mutant.bytes);
        EXPECT_NO_THROW({
            EXPECT_EQ(rm.GetResource("Mutant.olevel"), nullptr);
            levels.Update();  // the loading screen, after reading the level once
            levels.TerminateLoadingScreen();
            levels.Update();
            OrvaxTest::RunOneFrame();
        });
        changeDirectly("Good.olevel");
        ASSERT_EQ(OrvaxTest::WorldSignature(), loaded) << "the good level no longer loads the same";
    }
}

INSTANTIATE_TEST_SUITE_P(Files, LevelMutants, ::testing::ValuesIn(kLevels),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             name = name.substr(name.rfind('/') + 1);
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

}  // namespace

namespace {

class SceneLoadLayers : public OrvaxTest::MutationSweep {
protected:
    void SetUp() override
    {
        MutationSweep::SetUp();
        ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
    }
};

// A space that drew (a renderable joined its layer) and is then deleted by a scene load must not leave its
// layer record behind: the next frame would read the deleted space.
TEST_F(SceneLoadLayers, SpacesALoadDeletesLeaveNoLayerBehind)
{
    const char* sprite = R"({"Name": "Sprite", "Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0,
        "Scalex": 1, "Scaley": 1, "Scalez": 1, "Components": [{"Name": "Renderable", "Renderbool": true}]})";
    World& world = World::GetInstance();
    Graphics::Pipeline& pipeline = Graphics::Pipeline::GetInstance();

    // Failed half way: the space read before the bad one is discarded.
    world.ClearLevel(true);
    nlohmann::json failing = nlohmann::json::parse(std::string(R"({"Spaces": [{"Name": "Half", "GameObjects": [)") +
                                                   sprite + R"(]}, {"Name": 1.5}]})");
    EXPECT_THROW(world.LoadSceneJ(failing), nlohmann::json::exception);
    EXPECT_TRUE(pipeline.GetLayers().empty());
    OrvaxTest::RunOneFrame();

    // Read whole: the lone empty space it replaces once had a renderable.
    world.ClearLevel(false);
    GameObject* passing = world.GetSpace(0)->SpawnObject("Passing");
    passing->AddComp(Factory::CreateComponent("Renderable"));
    world.GetSpace(0)->RemoveObject(passing);
    world.DestroyPendingRemovals();
    Space* replaced = world.GetSpace(0);
    ASSERT_EQ(replaced->GetObjectCount(), 0u);
    nlohmann::json whole =
        nlohmann::json::parse(std::string(R"({"Spaces": [{"Name": "Whole", "GameObjects": [)") + sprite + "]}]}");
    world.LoadSceneJ(whole);
    EXPECT_EQ(pipeline.GetLayers().count(replaced), 0u);
    EXPECT_EQ(pipeline.GetLayers().size(), 1u);
    OrvaxTest::RunOneFrame();
}

}  // namespace

namespace {

// A component naming a level, space or archetype file as its asset would clear or grow the world while the
// world reads the file (a space naming itself would never end): such files are not acted on mid-read.
TEST_F(SceneLoadLayers, SceneFilesNamedAsAssetsAreNotActedOnMidRead)
{
    auto object = [](const char* texture) {
        return std::string(R"({"Name": "Sprite", "Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0,
            "Scalex": 1, "Scaley": 1, "Scalez": 1, "Components": [{"Name": "Renderable", "texture": ")") +
               texture + R"("}]})";
    };
    const std::string objects = object("Self.ospace") + ", " + object("Other.olevel") + ", " + object("Self.arc");
    project.Write("Self.ospace", R"({"Name": "Self", "GameObjects": [)" + objects + "]}");
    project.Write("Self.arc", object("Self.arc"));
    World& world = World::GetInstance();
    world.ClearLevel(false);
    world.GetSpace(0)->SpawnObject("Keeper");

    OrvaxTest::LogWatch log;
    rm.GetResource("Self.ospace");
    ASSERT_EQ(world.GetSpaceCount(), 2u) << "the level was cleared or the space added itself again";
    EXPECT_EQ(world.GetSpace(1)->GetObjectCount(), 3u);
    rm.GetResource("Self.arc");
    EXPECT_EQ(world.GetSpace(0)->GetObjectCount(), 2u) << "the keeper and one archetype instance";

    nlohmann::json level = nlohmann::json::parse(R"({"Spaces": [{"Name": "Read", "GameObjects": [)" + objects + "]}]}");
    world.LoadSceneJ(level);
    EXPECT_EQ(world.GetSpaceCount(), 3u);
    EXPECT_NE(log.Take().find("Other.olevel"), std::string::npos) << "the refused file is named in the log";
    OrvaxTest::RunOneFrame();
}

}  // namespace

namespace {

// A component that names a file of another kind as its asset gets nothing: a sound taken for a texture
// was drawn as one, and an emitter whose sound named a level cleared the world, itself included, when it
// began to play (also through a meta file naming the level).
TEST_F(SceneLoadLayers, AssetsOfAnotherKindAreRefused)
{
    ProvideLevelAssets();
    nlohmann::json level = nlohmann::json::parse(R"({"Spaces": [{"Name": "Mixed", "GameObjects": [
        {"Name": "Odd", "Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1,
         "Scalez": 1, "Components": [{"Name": "Renderable", "texture": "Sounds\\Click.mp3"},
                                     {"Name": "Sound Emitter", "Loop": false, "file": "Other.olevel"},
                                     {"Name": "Sound Emitter", "Loop": false, "file": "Textures\\Hero.png"},
                                     {"Name": "Sound Emitter", "Loop": false, "file": "Level.mp3.meta"}]}]}]})");
    project.Write("Level.mp3.meta", R"({"name": "Level", "path": "Other.olevel"})");
    World& world = World::GetInstance();
    world.ClearLevel(true);
    OrvaxTest::LogWatch log;
    world.LoadSceneJ(level);
    OrvaxTest::RunOneFrame();
    ASSERT_EQ(world.GetSpaceCount(), 1u) << "the level was cleared";
    GameObject* odd = world.GetSpace(0)->GetObjectById(0);
    ASSERT_EQ(odd->GetComponentCount(), 4u);
    EXPECT_EQ(odd->GetComponent<Graphics::RenderComp>()->GetTexture(), nullptr);
    const std::string said = log.Take();
    EXPECT_NE(said.find("\"Sounds\\Click.mp3\" is not a Texture"), std::string::npos) << said;
    EXPECT_NE(said.find("Other.olevel"), std::string::npos) << said;
}

}  // namespace
