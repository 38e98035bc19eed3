// The sample project's terrain level: built by the path editor's own clicks and saved by the world, and
// loaded back through level loading with every path meshed.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Assets/ResourceManager.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Model.h"
#include "Path/Components/PathComponent.h"
#include "Platform/Input.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
using namespace Orvax::Path;
namespace Input = Orvax::Platform::Input;
namespace fs = std::filesystem;

namespace {

const fs::path kSampleLevels = fs::path(ORVAX_SOURCE_DIR) / "Projects" / "Demo" / "Content" / "Levels";

std::set<unsigned char>& HeldKeys()
{
    static std::set<unsigned char> keys;
    return keys;
}

bool FakeKeys(unsigned char key) { return HeldKeys().count(key) > 0; }

std::string ReadText(const fs::path& file)
{
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The outlines as placed with Ctrl+click, clockwise from a convex corner (the turn at the second point
// sets the orientation): rolling ground with a slope up, a wall, a ledge and a slope down, and a floating
// platform whose underside is a ceiling.
const std::vector<std::vector<glm::vec2>> kOutlines = {
    {{-800, -450},
     {-800, -250},
     {-450, -250},
     {-250, -150},
     {100, -150},
     {100, 50},
     {450, 50},
     {800, -150},
     {800, -450}},
    {{-550, 150}, {-200, 150}, {-200, 90}, {-550, 90}},
};

class TerrainLevel : public OrvaxTest::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        Factory::RegisterComponents();
        Input::SetKeySource(&FakeKeys);
    }
    void TearDown() override
    {
        Input::SetKeySource(nullptr);
        PipelineTest::TearDown();
    }

    void Frame(glm::vec2 mouse, std::initializer_list<unsigned char> keys, PathComponent* pc)
    {
        HeldKeys() = keys;
        Input::mousePosition = mouse;
        Input::Update(1.0f / 60.0f);
        pc->EditorTick();
    }

    /// Lays out the level as the editor would and saves it as Levels\Terrain.olevel below `content`.
    void BuildAndSave(const fs::path& content)
    {
        World& world = World::GetInstance();
        world.ClearLevel(true);
        Space* main = world.SpawnSpace("Main");
        nlohmann::json demo = nlohmann::json::parse(ReadText(kSampleLevels / "Demo.olevel"));
        for (nlohmann::json& object : demo["Spaces"][1]["GameObjects"])
            if (object["Name"] == "Main Camera")
                world.FetchGameObject(main->SpawnObject("Main Camera"), object);
        int n = 0;
        for (const auto& outline : kOutlines) {
            GameObject* object = main->SpawnObject(("Terrain " + std::to_string(++n)).c_str());
            auto* pc = static_cast<PathComponent*>(Factory::CreateComponent("PathComponent"));
            pc->SetName("PathComponent");
            object->AddComp(pc);
            pc->debugRender = false;
            pc->addingPoints = true;
            for (const glm::vec2& p : outline) {
                Frame(p, {0x11, 0x01}, pc);
                Frame(p, {}, pc);
            }
            pc->addingPoints = false;
            pc->showPathMesh = true;  // the inspector's "Path mesh"
        }
        fs::create_directories(content / "Levels");
        ResourceManager::GetInstance().SetProjectPath(content.string().c_str());
        world.SaveScene("Levels\\Terrain.olevel");
    }
};

}  // namespace

TEST_F(TerrainLevel, TheSampleFileIsWhatTheEditorBuildsAndSaves)
{
    const fs::path content = TempFile("Content");
    BuildAndSave(content);
    const fs::path built = content / "Levels" / "Terrain.olevel";
    ASSERT_TRUE(fs::exists(built));
    // Setting this rewrites the sample project's copy from the editor's output.
    if (std::getenv("ORVAX_WRITE_SAMPLE_TERRAIN")) {
        fs::copy_file(built, kSampleLevels / "Terrain.olevel", fs::copy_options::overwrite_existing);
        fs::copy_file(fs::path(built.string() + ".meta"), kSampleLevels / "Terrain.olevel.meta",
                      fs::copy_options::overwrite_existing);
    }
    EXPECT_EQ(ReadText(kSampleLevels / "Terrain.olevel"), ReadText(built));
    EXPECT_EQ(ReadText(kSampleLevels / "Terrain.olevel.meta"), ReadText(built.string() + ".meta"));
}

TEST_F(TerrainLevel, LoadingTheSampleBuildsEveryPathsMeshesAndKeepsItsSegmentTypes)
{
    // The tiles are drawn into the built project; the level is the one in the sources.
    const fs::path builtContent = fs::path(ORVAX_BIN_DIR) / "Projects" / "Demo" / "Content";
    ResourceManager::GetInstance().SetProjectPath(builtContent.string().c_str());
    World& world = World::GetInstance();
    world.ClearLevel(true);
    nlohmann::json level = nlohmann::json::parse(ReadText(kSampleLevels / "Terrain.olevel"));
    world.LoadSceneJ(level);
    std::vector<PathComponent*> paths;
    for (Space* space : world.GetSpaces())
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
            if (auto* pc = space->GetObjectById(i)->GetComponent<PathComponent>())
                paths.push_back(pc);
    ASSERT_EQ(paths.size(), kOutlines.size());
    std::set<int> types;
    for (PathComponent* pc : paths) {
        EXPECT_FALSE(pc->polygonTriangles.empty()) << pc->GetParent()->GetName();
        EXPECT_GT(pc->polygonModel->GetVertexCount(), 0u);
        EXPECT_GT(pc->edgeModel->GetVertexCount(), 0u);
        EXPECT_GT(pc->ceilingModel->GetVertexCount(), 0u);
        EXPECT_NE(pc->GetTexture(), nullptr) << "the Desert1 tiles";
        EXPECT_NE(pc->GetFloorTexture(), nullptr);
        for (const auto& segment : pc->path.segments)
            types.insert(segment.type);
    }
    EXPECT_EQ(types, (std::set<int>{Floor, Wall, Ceil}));
    EXPECT_NE(world.GetObjectByName("Main Camera"), nullptr);
}
