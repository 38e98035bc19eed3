/*
 * Starts the engine's singletons for a test, feeds damaged levels to the world and compares what
 * it holds by a text signature. A level sweep gets the good text from ReadLevelUnderTest and hands
 * it to ExpectEachMutantLoadsWholeOrNotAtAll, which returns to the good level after each mutant.
 * World, audio and physics are shared by the whole process, so TearDown empties the world for the
 * next case.
 */
#include "Support/MutationSweep.h"

#include <filesystem>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Factory.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Runtime/FramePasses.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Pipeline.h"
#include "Physics/CollisionSystem.h"

using namespace Orvax;

namespace OrvaxTest {

MutationSweep::MutationSweep() : rm(ResourceManager::GetInstance()) {}

void MutationSweep::SetUp()
{
    // Taken first, because the later steps make the scratch project the working directory and
    // TearDown has to find the way back.
    mWorkingDirectory = std::filesystem::current_path().string();
    Factory::RegisterComponents();
    Assets::Importers::RegisterEngineImporters(rm);
    rm.Initialize();
    rm.SetProjectPath(project.Path().string().c_str());
    Platform::SetMessageBoxSink([this](const Platform::MessageBoxCall& call) { boxes.push_back(call); });
    ASSERT_TRUE(Audio::AudioManager::GetInstance().Initialize()) << "the null audio back-end should open";
    Physics::CollisionSystem::GetInstance().Initialize();
}

void MutationSweep::TearDown()
{
    // The sink holds a pointer to this fixture, so it must be replaced before the fixture is
    // destroyed.
    Platform::SetMessageBoxSink({});
    World::GetInstance().ClearLevel(true);
    std::filesystem::current_path(mWorkingDirectory);  // the next case's engine path starts from here
}

std::string MutationSweep::WriteFresh(const std::string& stem, const std::string& extension, const std::string& bytes)
{
    // Two calls with the stem "a" and the extension "png" give a-0.png and a-1.png.
    const std::string name = stem + "-" + std::to_string(mCounter++) + "." + extension;
    project.Write(name, bytes);
    return name;
}

void MutationSweep::ProvideLevelAssets()
{
    // Without the recursive option this copies just the files directly in the folder, and it
    // throws if a target file already exists.
    std::filesystem::copy(std::string(ORVAX_BIN_DIR) + "/Projects/Demo/Content/Textures", project.Path() / "Textures");
    const std::string tone = ReadBytes(SourceFile("Tests/Fixtures/Audio/tone-short.mp3"));
    for (const char* sound : {"Click", "Music", "Wind"})
        project.Write(std::string("Sounds/") + sound + ".mp3", tone);
}

void MutationSweep::ReadLevelUnderTest(const std::string& path, std::string& original)
{
    // A failed assertion returns from this function alone; a caller that does not check for it
    // would go on with an unusable level.
    ASSERT_NE(Graphics::Pipeline::GetInstance().GetSpriteProgram(), nullptr) << "no GL context (run under Xvfb)";
    ProvideLevelAssets();
    original = ReadBytes(SourceFile(path));
    ASSERT_FALSE(original.empty()) << path;
}

void MutationSweep::ExpectEachMutantLoadsWholeOrNotAtAll(const std::string& original, int framesAfterEach)
{
    World& world = World::GetInstance();
    const nlohmann::json good = nlohmann::json::parse(original);
    world.ClearLevel(true);
    // Loading gets a copy, so the good document stays unchanged for every reload.
    nlohmann::json copy = good;
    world.LoadSceneJ(copy);
    const std::string loaded = WorldSignature();
    // An empty signature would make the later comparisons pass without proving anything.
    ASSERT_FALSE(loaded.empty());

    for (const Mutant& mutant : JsonMutants(original)) {
        SCOPED_TRACE(mutant.what);
        // The false turns parse exceptions off, so cut text comes back as a discarded value.
        nlohmann::json document = nlohmann::json::parse(mutant.bytes, nullptr, false);
        if (document.is_discarded())
            continue;  // cut text: the level-file sweeps meet it
        try {
            // The good level is still in the world here, which is why a failed read must leave the
            // signature equal to the one taken above.
            world.LoadSceneJ(document);
        } catch (const nlohmann::json::exception&) {
            EXPECT_EQ(WorldSignature(), loaded) << "a failed read changed the world";
        } catch (const std::exception& error) {
            ADD_FAILURE() << "not the JSON library's error: " << error.what();
        }
        // These frames also run after a failed read, then on the world it left.
        for (int frame = 0; frame < framesAfterEach; ++frame)
            RunOneFrame();
        world.ClearLevel(true);
        copy = good;
        world.LoadSceneJ(copy);
        // Fatal, since each further mutant starts from this reloaded level.
        ASSERT_EQ(WorldSignature(), loaded) << "the good level no longer loads the same";
    }
}

std::size_t MutationSweep::LogSize() const { return Console::ConsoleD::GetInstance().GetLog().size(); }

std::string SourceFile(const std::string& relative) { return std::string(ORVAX_SOURCE_DIR) + "/" + relative; }

void RunOneFrame()
{
    RunBeginPlayPass();
    // A fixed step of a sixtieth of a second keeps the tick independent of the machine's speed.
    RunTickPass(1.0f / 60.0f);
    Physics::CollisionSystem::GetInstance().CollideAllBodies();
    Audio::AudioManager::GetInstance().Update();
    RunLateTickPass();
    Graphics::Pipeline::GetInstance().Render(0);
    World::GetInstance().DestroyPendingRemovals();
}

// A space Main holding Hero with 3 components gives "space Main" and, indented below it, "Hero
// components 3". Property values are not part of it, so two levels differing only in those have
// equal signatures.
std::string WorldSignature()
{
    std::string out;
    for (Space* space : World::GetInstance().GetSpaces()) {
        out += std::string("space ") + space->GetName() + "\n";
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
            GameObject* object = space->GetObjectById(i);
            out += std::string("  ") + object->GetName() + " components " +
                   std::to_string(object->GetComponentCount()) + "\n";
        }
    }
    return out;
}

}  // namespace OrvaxTest
