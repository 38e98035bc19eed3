// The importers that act on the world instead of producing a record: levels, spaces, archetypes.
#include <gtest/gtest.h>

#include "Assets/ResourceManager.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Support/LogWatch.h"
#include "Support/TempFolder.h"

using namespace Orvax;

namespace {

// One object in the form the importers read. It serves alone as an archetype file and inside the
// GameObjects array of a space file; a null "Components" means it has none.
const char* kObject = R"({"Name": "Crate", "Positionx": 3, "Positiony": 4, "Positionz": 0, "Rotation": 0,
                          "Scalex": 1, "Scaley": 1, "Scalez": 1, "Components": null})";

class SceneImporters : public ::testing::Test {
protected:
    void SetUp() override { Assets::Importers::RegisterEngineImporters(rm); }

    ResourceManager& rm = ResourceManager::GetInstance();
    World& world = World::GetInstance();
    OrvaxTest::TempFolder dir;
};

}  // namespace

TEST_F(SceneImporters, SpaceFilesAddASpaceOnEveryRequest)
{
    // The importer acts on the world and yields no resource, so both requests return null. Two
    // spaces after two requests, with the path still unregistered, show that the file is read
    // again each time and not answered from a cache.
    const std::string space =
        dir.Write("Room.ospace", std::string(R"({"Name": "Room", "GameObjects": [)") + kObject + "]}");
    EXPECT_EQ(rm.GetResource(space.c_str()), nullptr);
    EXPECT_EQ(rm.GetResource(space.c_str()), nullptr);
    ASSERT_EQ(world.GetSpaceCount(), 2u);
    EXPECT_STREQ(world.GetSpace(1)->GetName(), "Room");
    EXPECT_EQ(world.GetSpace(1)->GetObjectCount(), 1u);
    EXPECT_FALSE(rm.IsRegistered(space.c_str()));

    OrvaxTest::LogWatch log;
    // Text cut off inside a string cannot be parsed. Neither this file nor the absent one may add
    // a space, so the count stays at 2.
    const std::string broken = dir.Write("Broken.ospace", R"({"Name": "Bro)");
    rm.GetResource(broken.c_str());
    rm.GetResource(dir.File("Missing.ospace").c_str());
    EXPECT_EQ(world.GetSpaceCount(), 2u);
    EXPECT_NE(log.Take().find("Broken.ospace"), std::string::npos);
}

TEST_F(SceneImporters, ArchetypeFilesSpawnIntoTheFirstSpace)
{
    const std::string arc = dir.Write("Crate.arc", kObject);
    OrvaxTest::LogWatch log;
    rm.GetResource(arc.c_str());
    EXPECT_NE(log.Take().find("no space"), std::string::npos) << "nowhere to spawn it";

    world.SpawnSpace("First");
    world.SpawnSpace("Second");
    // The same path again, after a request that found no space: the earlier refusal must not be
    // remembered. The object goes to space 0 and leaves space 1 empty.
    rm.GetResource(arc.c_str());
    ASSERT_EQ(world.GetSpace(0)->GetObjectCount(), 1u);
    GameObject* crate = world.GetSpace(0)->GetObjectById(0);
    EXPECT_STREQ(crate->GetName(), "Crate");
    EXPECT_EQ(world.GetSpace(1)->GetObjectCount(), 0u);
}

TEST_F(SceneImporters, LevelFilesClearTheLevelAndRequestTheChange)
{
    world.SpawnSpace("Old");
    // Nothing is written at this path, so the request must be recorded without reading the level.
    // The backslash is kept as given.
    EXPECT_EQ(rm.GetResource("Levels\\Next.olevel"), nullptr);
    ASSERT_EQ(world.GetSpaceCount(), 1u);
    EXPECT_STREQ(world.GetSpace(0)->GetName(), "Main Space");
    EXPECT_EQ(LevelManager::GetInstance().GetRequestedLevel(), "Levels\\Next.olevel");
    EXPECT_EQ(LevelManager::GetInstance().GetState(), LevelManager::ThroughLoadingScreen);
}
