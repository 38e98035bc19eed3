// Reloading the game module in this process: builds of the reload probe are swapped in under a name of
// the test's own beside the executable, and the world is looked at directly.
#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/ModuleReload.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Platform/ExecutablePath.h"
#include "Platform/Input.h"
#include "Platform/ModuleLoader.h"
#include "Support/LogWatch.h"
#include "Support/SceneTestComponents.h"
#include "Support/SceneTestSupport.h"

using namespace Orvax;
using Orvax::System::ModuleReload;
using Orvax::System::ModuleReloadOutcome;

namespace {

namespace fs = std::filesystem;

const std::string kBin = Platform::ExecutableDirectory();

// Two spaces, a probe in each, an engine-side component beside one, and an archetype carrying a probe.
const char* kLevel = R"({"Spaces": [
    {"Name": "Main", "GameObjects": [
        {"Positionx": 3, "Positiony": 4, "Positionz": 0, "Rotation": 0.5, "Scalex": 2, "Scaley": 2, "Scalez": 1,
         "Name": "Walker", "Movility": 1, "Components": [{"Name": "Reload Walker", "Label": "a", "Ticks": 5},
                                                         {"Name": "Marker", "Label": "kept", "Value": 7}]}]},
    {"Name": "Second", "GameObjects": [
        {"Positionx": -5, "Positiony": 2, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
         "Name": "Sitter", "Components": [{"Name": "Reload Walker", "Label": "b"}]}]}],
  "Archetypes": [
    {"Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
     "Name": "Template", "Components": [{"Name": "Reload Walker", "Label": "t"}]}]})";

// The probe's module under this test's own name beside the executable (tests run side by side share the
// folder), loaded as at start-up, with a reload following it. Puts the first build there to begin with.
class ReloadFixture : public ::testing::Test {
protected:
    ReloadFixture() : mName("ReloadTest" + std::to_string(getpid()))
    {
        fs::create_directories(kBin + "/temp");
        Replace("ReloadProbeFirst");
        EXPECT_TRUE(Platform::LoadModule(mHolder, mName));
        mReload = std::make_unique<ModuleReload>(mHolder, mName);
        OrvaxTest::RegisterTestComponents();
        nlohmann::json level = nlohmann::json::parse(kLevel);
        World::GetInstance().LoadSceneJ(level);
    }
    ~ReloadFixture() override
    {
        World::GetInstance().ClearLevel(true);
        Platform::UnloadModule(mHolder);
        mReload.reset();
        std::error_code ignored;
        fs::remove(ModulePath(), ignored);
        fs::remove(kBin + "/temp/" + mName + "_curr.so", ignored);
    }

    std::string ModulePath() const { return kBin + "/" + mName + ".so"; }

    /// Puts a build of the probe in place of the module, as a linker does: a new file under the old name.
    void Replace(const std::string& build) const
    {
        WriteInPlaceOfModule(OrvaxTest::ReadFile(kBin + "/" + build + ".so"));
    }

    /// Writes bytes as a new file under the module's name: the running module's own file is never touched.
    void WriteInPlaceOfModule(const std::string& bytes) const
    {
        std::ofstream(ModulePath() + ".new", std::ios::binary) << bytes;
        fs::rename(ModulePath() + ".new", ModulePath());
    }

    /// The build the running module's code says it is.
    int RunningBuild() const
    {
        auto build = reinterpret_cast<int (*)()>(dlsym(mHolder.handle, "ReloadProbeBuild"));
        return build != nullptr ? build() : 0;
    }

    static nlohmann::json SavedWorld()
    {
        nlohmann::json document;
        World::GetInstance().SaveSceneJ(document);
        return document;
    }

    /// How far one tick of the walker's probe moves it: half a unit times the build of its code.
    static float StepOfWalker()
    {
        GameObject* walker = World::GetInstance().GetObjectByName("Walker");
        const float before = walker->GetPosition().x;
        walker->GetComponent(0)->Tick(0.0f);
        return walker->GetPosition().x - before;
    }

    std::string mName;
    Platform::ModuleHolder mHolder;
    std::unique_ptr<ModuleReload> mReload;
};

bool SnapshotsUnderTemp(const std::string& name, int count)
{
    int found = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kBin + "/temp"))
        found += entry.path().filename().string().starts_with(name + "_" + std::to_string(getpid()) + "_");
    return found == count;
}

}  // namespace

TEST_F(ReloadFixture, TheWorldComesBackWholeAndRunsTheNewBuildsCode)
{
    ASSERT_EQ(RunningBuild(), 1);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(StepOfWalker(), 0.5f);
    const nlohmann::json before = SavedWorld();
    const std::string oldModule = ModulePath();

    Replace("ReloadProbeSecond");
    OrvaxTest::LogWatch watch;
    ASSERT_TRUE(mReload->Reload()) << mReload->GetLastOutcome().message;
    const std::string reported = watch.Take();

    EXPECT_EQ(mReload->GetLastOutcome().result, ModuleReloadOutcome::Result::Reloaded);
    EXPECT_NE(reported.find("Reloaded the game module " + ModulePath()), std::string::npos) << reported;
    EXPECT_NE(reported.find("2 objects in 2 spaces are back"), std::string::npos) << reported;
    // Every space, object, transform and persisted key, the engine-side component's included.
    EXPECT_EQ(SavedWorld(), before);
    ASSERT_EQ(ArchetypeLibrary::GetInstance().GetCount(), 1u);
    EXPECT_EQ(ArchetypeLibrary::GetInstance().GetArchetype(0)->GetComponentCount(), 1u);

    // The new code runs, its own statics included, and the old image is gone.
    EXPECT_EQ(RunningBuild(), 2);
    EXPECT_FLOAT_EQ(StepOfWalker(), 1.0f);
    EXPECT_EQ(dlopen(oldModule.c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr) << "the first build is still mapped";

    // The restored components begin again, as after a level load.
    RunBeginPlayPass();
    EXPECT_TRUE(OrvaxTest::LogHas("probe a began in build 2: ticks 9"));
    EXPECT_TRUE(OrvaxTest::LogHas("probe b began in build 2: ticks 0, at -5.0 2.0"));
}

bool TestPads(Platform::PadState&) { return false; }

TEST_F(ReloadFixture, InputSourcesTheOldModuleInstalledAreWithdrawnAndOthersKept)
{
    const auto moduleKeys = reinterpret_cast<Platform::Input::KeySource>(dlsym(mHolder.handle, "ReloadProbeKeys"));
    ASSERT_NE(moduleKeys, nullptr);
    Platform::Input::SetKeySource(moduleKeys);
    Platform::Input::SetPadSource(&TestPads);
    Replace("ReloadProbeSecond");
    ASSERT_TRUE(mReload->Reload());
    EXPECT_NE(Platform::Input::GetKeySource(), moduleKeys) << "the system's keys again";
    EXPECT_EQ(Platform::Input::GetPadSource(), &TestPads);
    Platform::Input::SetPadSource(nullptr);
}

TEST_F(ReloadFixture, EachBuildLoadsFromASnapshotOfItsOwnAndOnlyTheRunningOneIsKept)
{
    Replace("ReloadProbeSecond");
    ASSERT_TRUE(mReload->Reload());
    Replace("ReloadProbeFirst");
    ASSERT_TRUE(mReload->Reload()) << mReload->GetLastOutcome().message;
    EXPECT_EQ(RunningBuild(), 1) << "a second reload opens the newest build, not an image already held";
    EXPECT_TRUE(SnapshotsUnderTemp(mName, 1));
    EXPECT_EQ(mReload->GetLastOutcome().attempts, 2u);

    // The snapshot is let go once its module is unloaded.
    World::GetInstance().ClearLevel(true);
    Platform::UnloadModule(mHolder);
    mReload.reset();
    EXPECT_TRUE(SnapshotsUnderTemp(mName, 0));
}

TEST_F(ReloadFixture, AReloadHappensAtTheEndOfAFrameWhenAskedOrWhenTheFileHasSettled)
{
    mReload->AtEndOfFrame();
    EXPECT_EQ(mReload->GetLastOutcome().attempts, 0u) << "nothing changed, nothing asked";
    mReload->Request();
    mReload->AtEndOfFrame();
    EXPECT_EQ(mReload->GetLastOutcome().attempts, 1u);
    mReload->AtEndOfFrame();
    EXPECT_EQ(mReload->GetLastOutcome().attempts, 1u) << "a request is served once";

    Replace("ReloadProbeSecond");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (mReload->GetLastOutcome().attempts < 2 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mReload->AtEndOfFrame();
    }
    EXPECT_EQ(mReload->GetLastOutcome().result, ModuleReloadOutcome::Result::Reloaded);
    EXPECT_EQ(RunningBuild(), 2);
}

// What is put in place of the module: a build of the probe, bytes that are no module, or nothing at all.
struct RefusedBuild {
    const char* build;     ///< A build of the probe; none for the bytes below.
    const char* contents;  ///< Written in place of the module when there is no build; none removes it.
    const char* reason;    ///< What the reload says about it.
};

// What the test lists call each case.
void PrintTo(const RefusedBuild& put, std::ostream* out) { *out << put.reason; }

class RefusedReload : public ReloadFixture, public ::testing::WithParamInterface<RefusedBuild> {
protected:
    void PutInPlace() const
    {
        if (GetParam().build != nullptr)
            Replace(GetParam().build);
        else if (GetParam().contents != nullptr)
            WriteInPlaceOfModule(GetParam().contents);
        else
            fs::remove(ModulePath());
    }
};

TEST_P(RefusedReload, LeavesTheGameOnThePreviousModuleAndSaysWhy)
{
    const nlohmann::json before = SavedWorld();
    GameObject* walker = World::GetInstance().GetObjectByName("Walker");
    const Factory::ICreator* creator = Factory::Creators.at("Reload Walker");

    PutInPlace();
    OrvaxTest::LogWatch watch;
    EXPECT_FALSE(mReload->Reload());
    const std::string reported = watch.Take();

    const ModuleReloadOutcome& outcome = mReload->GetLastOutcome();
    EXPECT_EQ(outcome.result, ModuleReloadOutcome::Result::Failed);
    EXPECT_NE(outcome.message.find(GetParam().reason), std::string::npos) << outcome.message;
    EXPECT_NE(outcome.message.find("The game runs on with the module it had"), std::string::npos);
    // Once on standard error, once in the log.
    std::size_t copies = 0;
    for (std::size_t at = reported.find(outcome.message); at != std::string::npos;
         at = reported.find(outcome.message, at + 1))
        ++copies;
    EXPECT_EQ(copies, 2u) << reported;

    // Nothing changed: the same objects, the old module's creators and code, no snapshot left behind.
    EXPECT_EQ(World::GetInstance().GetObjectByName("Walker"), walker);
    EXPECT_EQ(SavedWorld(), before);
    EXPECT_EQ(Factory::Creators.at("Reload Walker"), creator);
    EXPECT_EQ(RunningBuild(), 1);
    EXPECT_FLOAT_EQ(StepOfWalker(), 0.5f);
    EXPECT_TRUE(SnapshotsUnderTemp(mName, 0));
}

const RefusedBuild kRefusedBuilds[] = {
    {"ReloadProbeUnresolved", nullptr, "undefined symbol: ReloadProbeNoSuchFunction"},
    {"ReloadProbeAborting", nullptr, "its load-time code crashed (Aborted)"},
    {"ReloadProbeThrowing", nullptr, "its load-time code threw \"the probe refuses to register\""},
    {nullptr, "half a module", "file too short"},
    {nullptr, nullptr, "the file is missing"},
};

std::string RefusedBuildName(const ::testing::TestParamInfo<RefusedBuild>& info)
{
    const char* names[] = {"UndefinedSymbol", "AbortingRegistration", "ThrowingRegistration", "Garbage", "Missing"};
    return names[info.index];
}

INSTANTIATE_TEST_SUITE_P(Builds, RefusedReload, ::testing::ValuesIn(kRefusedBuilds), RefusedBuildName);
