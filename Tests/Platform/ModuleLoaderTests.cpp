/*
 * Loads real shared modules and checks what they share with the engine, how they are found and
 * copied, and what is left when one is missing. LoadedModule ties a module to a test's scope: it
 * loads on construction, and at the end clears the level before unloading. The probe module
 * exports plain functions that Symbol looks up by name, through which a test asks the module what
 * it sees or makes it act. The remaining tests cover a load that fails, the game module built
 * beside the executable, and the wording of load errors.
 */
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/KeptComponent.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Platform/ExecutablePath.h"
#include "Platform/ModuleLoader.h"
#include "Support/SceneTestComponents.h"
#include "Support/SceneTestSupport.h"

using namespace Orvax;
using namespace Orvax::Platform;

namespace {

// F is a function type such as int(Component*), and must match the exported function exactly,
// since the cast checks nothing. dlsym gives null for a name the module does not export, and the
// tests call the result at once, so name has to be one the module defines as extern "C".
template <typename F>
F* Symbol(const ModuleHolder& holder, const char* name)
{
    return reinterpret_cast<F*>(dlsym(holder.handle, name));
}

// A module loaded for one test and unloaded at its end, after the world and the dispatcher let go of
// everything the module's code still backs.
class LoadedModule {
public:
    explicit LoadedModule(const char* name) { loaded = LoadModule(holder, name); }
    ~LoadedModule()
    {
        World::GetInstance().ClearLevel(true);
        UnloadModule(holder);
    }
    ModuleHolder holder;
    bool loaded = false;
};

}  // namespace

TEST(ModuleLoader, ProbeModuleSharesTheEnginesWorldRegistryAndDispatcher)
{
    LoadedModule probe("ModuleProbe");
    ASSERT_TRUE(probe.loaded);
    ASSERT_NE(probe.holder.handle, nullptr);
    // Kept to compare after the second load, which succeeds and leaves the handle as it was.
    void* const handle = probe.holder.handle;
    EXPECT_TRUE(LoadModule(probe.holder, "ModuleProbe"));
    EXPECT_EQ(probe.holder.handle, handle) << "a held module is not opened again";

    // Each function returns the address the module itself resolved. Equal addresses mean the
    // process has one world, one creator table and one dispatcher; a module with its own copies
    // would register and spawn where the engine never looks.
    EXPECT_EQ(Symbol<const void*()>(probe.holder, "ProbeWorld")(), &World::GetInstance());
    EXPECT_EQ(Symbol<const void*()>(probe.holder, "ProbeCreators")(), &Factory::Creators);
    EXPECT_EQ(Symbol<const void*()>(probe.holder, "ProbeDispatcher")(), Engine::Events::EventDispatcher::instance);

    Symbol<void(const char*)>(probe.holder, "ProbeSpawnSpace")("Module Space");
    Space* space = World::GetInstance().GetSpaceByName("Module Space");
    ASSERT_NE(space, nullptr);

    // The module's creator is found by the engine's factory, through a level read by the engine.
    nlohmann::json object = nlohmann::json::parse(R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,
        "Scalex":1,"Scaley":1,"Scalez":1,"Name":"Probed","Components":[{"Name":"Probe","Ticks":41}]})");
    GameObject* g = space->SpawnObject("Probed");
    World::GetInstance().FetchGameObject(g, object);
    ASSERT_EQ(g->GetComponentCount(), 1u);
    // The level gives the component 41 ticks and this call adds one, so the module must report 42.
    // That takes the module's own FetchComponent and Tick, reached through the engine's Component
    // pointer.
    g->GetComponent(0)->Tick(0.0f);
    // The count is read inside the module because the Probe type is known only there.
    EXPECT_EQ(Symbol<int(Component*)>(probe.holder, "ProbeTicks")(g->GetComponent(0)), 42);

    // The module's listener keeps this pointer and writes through it, so events for g must be sent
    // while started is alive.
    int started = 0;
    Symbol<void(GameObject*, int*)>(probe.holder, "ProbeListen")(g, &started);
    // The event can carry null because the listener counts events without reading them.
    Engine::Events::EventDispatcher::get_instance().trigger_event(Eventlist::OnCollisionStartedEvent(nullptr), g);
    EXPECT_EQ(started, 1);
}

TEST(ModuleLoader, UnloadingWithdrawsTheModulesCreators)
{
    {
        LoadedModule probe("ModuleProbe");
        ASSERT_TRUE(probe.loaded);
        // Created and deleted inside the scope, as the component's destructor is module code and
        // is gone once the module is unloaded.
        delete Factory::CreateComponent("Probe");
    }
    // Asking the factory directly for an unknown name throws, whereas loading a level with one
    // goes on, as a later test shows.
    EXPECT_THROW(Factory::CreateComponent("Probe"), std::invalid_argument);
}

TEST(ModuleLoader, OpensTheModuleBesideTheExecutableWhateverTheWorkingDirectory)
{
    const std::filesystem::path before = std::filesystem::current_path();
    // Moved away before the load, so a module looked up relative to the working directory would
    // not be found.
    std::filesystem::current_path(std::filesystem::temp_directory_path());
    LoadedModule probe("ModuleProbe");
    // The working directory belongs to the whole process, so it is put back before the check and
    // before other tests run.
    std::filesystem::current_path(before);
    EXPECT_TRUE(probe.loaded);
}

TEST(ModuleLoader, SnapshotsTheModuleUnderTemp)
{
    // A copy under a name of this process's own: other tests snapshot the probe at the same time.
    const std::string dir = ExecutableDirectory();
    const std::string name = "SnapshotProbe" + std::to_string(getpid());
    std::filesystem::create_directories(dir + "/temp");
    std::filesystem::copy_file(dir + "/ModuleProbe.so", dir + "/" + name + ".so");
    {
        // The inner scope unloads the module before its file and its snapshot are removed below.
        LoadedModule probe(name.c_str());
        EXPECT_TRUE(probe.loaded);
        EXPECT_EQ(OrvaxTest::ReadFile(dir + "/temp/" + name + "_curr.so"),
                  OrvaxTest::ReadFile(dir + "/ModuleProbe.so"));
    }
    std::filesystem::remove(dir + "/" + name + ".so");
    std::filesystem::remove(dir + "/temp/" + name + "_curr.so");

    // A missing target folder makes the copy fail, and so does a missing source, which must not
    // leave a target file behind either.
    EXPECT_FALSE(CopyModuleFile("ModuleProbe.so", "no-such-folder/ModuleProbe.so"));
    EXPECT_FALSE(CopyModuleFile("NoSuchFile.so", "temp/NoSuchFile.so"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/temp/NoSuchFile.so"));
}

TEST(ModuleLoader, WithoutTheModuleLevelsLoadEverythingButItsComponents)
{
    OrvaxTest::RegisterTestComponents();
    ModuleHolder holder;
    EXPECT_FALSE(LoadModule(holder, "NoSuchModule"));
    EXPECT_EQ(holder.handle, nullptr);
    UnloadModule(holder);  // harmless on an empty handle
    EXPECT_TRUE(OrvaxTest::LogHas("NoSuchModule.so"));

    // The unknown Spinner stands between two Markers, so the test shows both that it keeps its
    // place and that reading continues after it.
    nlohmann::json level = nlohmann::json::parse(R"({"Spaces":[{"Name":"Main","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"Wheel",
         "Components":[{"Name":"Marker","Label":"a","Value":1},{"Name":"Spinner","Speed":2},
                       {"Name":"Marker","Label":"b","Value":2}]}]}]})");
    World::GetInstance().LoadSceneJ(level);
    GameObject* wheel = World::GetInstance().GetObjectByName("Wheel");
    ASSERT_NE(wheel, nullptr);
    // All three are counted: the component nobody can create is held as a KeptComponent at index
    // 1, and the second Marker stays at index 2.
    ASSERT_EQ(wheel->GetComponentCount(), 3u);
    EXPECT_NE(dynamic_cast<KeptComponent*>(wheel->GetComponent(1)), nullptr) << "kept for the next save";
    EXPECT_NE(dynamic_cast<OrvaxTest::Marker*>(wheel->GetComponent(2)), nullptr);
    EXPECT_TRUE(OrvaxTest::LogHas("No such componentSpinner"));
}

TEST(ModuleLoader, TheSampleGameModuleRegistersASpinnerThatTurnsItsOwner)
{
    const std::string temp = ExecutableDirectory() + "/temp";
    // Made before the load, which puts its snapshots there.
    std::filesystem::create_directories(temp);
    LoadedModule game(kGameModuleName);
    ASSERT_TRUE(game.loaded) << "Source.so is built beside the executable";
    EXPECT_TRUE(std::filesystem::exists(temp + "/Source_curr.so"));
    EXPECT_TRUE(std::filesystem::exists(temp + "/Source_curr.debug")) << "the build puts Source.debug beside it";
    Space* space = World::GetInstance().SpawnSpace("Main Space");
    GameObject* wheel = space->SpawnObject("Wheel");
    Component* spinner = Factory::CreateComponent("Spinner");
    nlohmann::json keys = {{"Speed", 2.0}};
    spinner->FetchComponent(keys);
    wheel->AddComp(spinner);

    spinner->Tick(0.25f);
    // A speed of 2 over 0.25 s turns the owner by 0.5.
    EXPECT_FLOAT_EQ(wheel->GetRotation(), 0.5f);
    nlohmann::json saved;
    spinner->SerializeComponent(saved);
    // Saving gives back exactly the keys that were read, with nothing added.
    EXPECT_EQ(saved, keys);
}

TEST(ModuleLoader, ALoadFailureReadsAsAGameMakerWouldSayIt)
{
    const std::string path = "/games/bin/Source.so";
    struct Case {
        std::string reason;  // as dlerror gives it
        std::string says;
    };
    // A reason that begins with the module's path loses that prefix, since the sentence already
    // names the file; one about another library keeps its text whole. The advice to rebuild
    // appears just for undefined symbols. In the first row the K of the mangled name becomes the
    // const at the end, and an empty reason reads as unknown.
    const Case cases[] = {
        {path + ": undefined symbol: _ZNK5Orvax5World9GetSpacesEv",
         "The game module /games/bin/Source.so could not be loaded: undefined symbol: Orvax::World::GetSpaces() "
         "const (the module uses something this engine does not have: rebuild it against this engine); running "
         "with the engine's components only"},
        {"libextra.so.1: cannot open shared object file: No such file or directory",
         "The game module /games/bin/Source.so could not be loaded: libextra.so.1: cannot open shared object "
         "file: No such file or directory; running with the engine's components only"},
        // Only whole names are demangled, and a text that only looks like one stays as it is.
        {path + ": undefined symbol: _Z_not_a_name, my_Z3fooi",
         "The game module /games/bin/Source.so could not be loaded: undefined symbol: _Z_not_a_name, my_Z3fooi (the "
         "module uses something this engine does not have: rebuild it against this engine); running with the "
         "engine's components only"},
        {"",
         "The game module /games/bin/Source.so could not be loaded: unknown reason; running with the engine's "
         "components only"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DescribeModuleLoadFailure(path, c.reason), c.says) << c.reason;
}
