#include "Core/Runtime/ModuleReload.h"

#include <cstdio>
#include <exception>

#include <nlohmann/json.hpp>

#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Platform/ExecutablePath.h"
#include "Platform/Input.h"

namespace Orvax::System {

namespace {

using Clock = std::chrono::steady_clock;
using nlohmann::json;

void Report(const std::string& line)
{
    Console::ConsoleD::GetInstance().Log("%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

// The whole world as a level document, the level's archetypes with it, written by the components of the
// module running now. None, with the reason in problem, when a component could not write itself.
std::optional<json> SaveWorld(std::string& problem)
{
    try {
        const World& world = World::GetInstance();
        json document;
        world.SaveSceneJ(document);
        json& archetypes = document["Archetypes"] = json::array();
        const ArchetypeLibrary& library = ArchetypeLibrary::GetInstance();
        for (std::size_t i = 0; i < library.GetCount(); ++i)
            world.SerializeArchetype(library.GetArchetype(i), archetypes.emplace_back());
        return document;
    } catch (const std::exception& e) {
        problem = std::string("the world could not be saved to memory (") + e.what() + ")";
        return std::nullopt;
    }
}

// Reads the saved world into the cleared level; a component that fails is logged and skipped by the reader.
void RestoreWorld(json& document)
{
    try {
        World::GetInstance().LoadSceneJ(document);
    } catch (const std::exception& e) {
        Report(std::string("The world could not be read back after the reload: ") + e.what());
    }
}

std::string Milliseconds(Clock::duration span)
{
    return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(span).count()) + " ms";
}

}  // namespace

ModuleReload::ModuleReload(Platform::ModuleHolder& holder, std::string name, std::chrono::milliseconds settleDelay)
    : mHolder(holder), mName(std::move(name))
{
    mModulePath = Platform::ExecutableDirectory() + "/" + Platform::GetModuleFileNames(mName).module;
    mWatcher = std::make_unique<Platform::FileWatcher>(mModulePath, false, settleDelay);
    if (!mWatcher->IsWatching())
        Console::ConsoleD::GetInstance().Log(
            "A rebuilt game module is not noticed on its own (%s); the editor "
            "can still reload it",
            mWatcher->GetProblem().c_str());
}

ModuleReload::~ModuleReload()
{
    if (mRunningSnapshot && mHolder.handle == nullptr)
        Platform::RemoveModuleSnapshot(*mRunningSnapshot);
}

void ModuleReload::AtEndOfFrame()
{
    const bool rebuilt = !mWatcher->TakeChanges().empty();
    if (!rebuilt && !mRequested)
        return;
    mRequested = false;
    Reload();
}

bool ModuleReload::Reload()
{
    const Clock::time_point start = Clock::now();
    ++mOutcome.attempts;
    const Platform::ModuleFileNames files = Platform::GetReloadSnapshotNames(mName, mOutcome.attempts);
    std::string problem;
    // The new build is tried before anything changes: until it is known to load, the running module, its
    // creators and the world stay exactly as they are.
    if (!Platform::TakeModuleSnapshot(files, problem) || !Platform::CheckModuleLoads(files.moduleSnapshot, problem)) {
        Platform::RemoveModuleSnapshot(files);
        return Fail(problem);
    }
    std::optional<json> world = SaveWorld(problem);
    Platform::ModuleHolder incoming;
    if (!world || !Platform::LoadModuleSnapshot(incoming, files.moduleSnapshot, problem)) {
        Platform::RemoveModuleSnapshot(files);
        return Fail(problem);
    }
    // The new module's creators have replaced the old ones; the old objects still die by their own code.
    World::GetInstance().ClearLevel(true);
    SwapIn(incoming, files);
    RestoreWorld(*world);

    const World& reloaded = World::GetInstance();
    Succeed("Reloaded the game module " + mModulePath + " in " + Milliseconds(Clock::now() - start) + ": " +
            std::to_string(reloaded.GetObjectCount()) + " objects in " + std::to_string(reloaded.GetSpaceCount()) +
            " spaces are back");
    return true;
}

void ModuleReload::SwapIn(Platform::ModuleHolder& incoming, const Platform::ModuleFileNames& files)
{
    WithdrawHooksOf(mHolder);
    Platform::UnloadModule(mHolder);
    mHolder.handle = incoming.handle;
    incoming.handle = nullptr;
    if (mRunningSnapshot)
        Platform::RemoveModuleSnapshot(*mRunningSnapshot);
    mRunningSnapshot = files;
}

void ModuleReload::WithdrawHooksOf(const Platform::ModuleHolder& module) const
{
    namespace Input = Platform::Input;
    // Function pointers into the module would outlive its code.
    if (Platform::ModuleContains(module, reinterpret_cast<const void*>(Input::GetKeySource())))
        Input::SetKeySource(nullptr);
    if (Platform::ModuleContains(module, reinterpret_cast<const void*>(Input::GetPadSource())))
        Input::SetPadSource(nullptr);
}

bool ModuleReload::Fail(const std::string& problem)
{
    mOutcome.result = ModuleReloadOutcome::Result::Failed;
    mOutcome.message = "The rebuilt game module " + mModulePath + " was not loaded: " + problem +
                       ". The game runs on with the module it had.";
    Report(mOutcome.message);
    return false;
}

void ModuleReload::Succeed(const std::string& message)
{
    mOutcome.result = ModuleReloadOutcome::Result::Reloaded;
    mOutcome.message = message;
    Report(message);
}

}  // namespace Orvax::System
