#include "Core/Runtime/SystemManager.h"
#include "Core/Runtime/EngineComponents.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Factory.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/FrameController.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/Automation.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Runtime/FramePasses.h"
#include "Core/Runtime/Internal/WorkerSlots.h"
#include "Core/Runtime/LaunchFile.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/Runtime/ModuleReload.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Physics/CollisionSystem.h"
#include "Platform/FileSystemPath.h"
#include "Platform/Input.h"
#include "Platform/MemoryPolicy.h"
#include "Platform/ModuleLoader.h"
#include "Platform/Window.h"

namespace Orvax::System {

namespace {

using Graphics::Frames::FrameController;

}  // namespace

SystemManager& SystemManager::GetInstance()
{
    static SystemManager instance;
    return instance;
}

SystemManager::SystemManager() = default;
SystemManager::~SystemManager() = default;

void SystemManager::Initialize()
{
    Platform::ReturnLargeBlocksToTheSystem();
    // The automation paths are taken from the folder the engine was started in, before it moves.
    UseLogFileFromEnvironment();
    mAutomation = std::make_unique<Automation>();
    // Before the engine content is fixed: it lies beside the launch file.
    EnterLaunchFolder();
    // The level manager answers World::LoadScene and the texture loader from now on.
    LevelManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(ResourceManager::GetInstance());
    ResourceManager::GetInstance().Initialize();
    // The console is not hidden at start-up: on a terminal it is standard error, where every problem should show.
    Factory::RegisterComponents();
    // The pipeline's construction opens the window and context and loads the built-in shaders.
    Graphics::Pipeline::GetInstance();
    Platform::Input::Initialize(FrameController::GetInstance().GetFrameTime());
    FrameController& frames = FrameController::GetInstance();
    frames.LockFrameRate(true);
    frames.SetMaxFrameRate(60.0f);
    Audio::AudioManager::GetInstance().Initialize();
    frames.Reset();
    Graphics::CoreGraphics& graphics = Graphics::CoreGraphics::GetInstance();
    if (graphics.GetVSyncEnabled())
        graphics.SetVSyncEnabled(false);
}

void SystemManager::ReadLaunchFile()
{
    std::optional<ProjectLaunch> launch = ReadLaunchFiles(kLaunchFile);
    if (!launch)
        return;
    UseProjectContent(launch->projectFile);
    Platform::Window::Window::GetInstance().SetSize({1792.0f, 1008.0f});
    if (launch->firstLevel)
        LevelManager::GetInstance().TransitionToLevel(*launch->firstLevel);
}

void SystemManager::Update()
{
    Platform::LoadModule(Platform::ModuleHolder::GetInstance());
    mModuleReload = std::make_unique<ModuleReload>(Platform::ModuleHolder::GetInstance());
    Platform::Window::Window& window = Platform::Window::Window::GetInstance();
    window.Update();
    ReadLaunchFile();
    DrainWorkerSlots();
    if (!mAutomation)
        mAutomation = std::make_unique<Automation>();
    while (window.Exists())
        RunIteration();
    mAutomation->Finish();
}

void SystemManager::RunIteration()
{
    if (!mAutomation)
        mAutomation = std::make_unique<Automation>();
    LevelManager::GetInstance().Update();
    Platform::Input::Update(FrameController::GetInstance().GetFrameTime());
    Platform::Window::Window::GetInstance().Update();
    RunWorldPasses();
    // Outside the frame's walk: a reload clears the level, which must be gone before the old module is.
    if (mModuleReload)
        mModuleReload->AtEndOfFrame();
    mAutomation->AfterIteration();
}

void SystemManager::RunWorldPasses()
{
    // Game code runs in every pass from here to the end of the frame; a level it clears meanwhile is
    // deleted once the frame is over, never under a pass that is still walking it.
    WorldWalk frame;
    Graphics::Pipeline::GetInstance().Render(0);
    RunBeginPlayPass();

    FrameController& frames = FrameController::GetInstance();
    frames.Update();
    const float dt = frames.GetFrameTime();
    mAutomation->OnPacingPoint(dt);

    RunTickPass(dt);
    Physics::CollisionSystem::GetInstance().CollideAllBodies();
    StartWorker(2, [] { Audio::AudioManager::GetInstance().Update(); });
    DrainWorkerSlots();
    RunLateTickPass();

    mAutomation->BeforePresent();
    Graphics::CoreGraphics::GetInstance().Present();
    mAutomation->AfterPresent();
    BackgroundTextureLoader::GetInstance().Step();
    World::GetInstance().DestroyPendingRemovals();
}

void SystemManager::Shutdown()
{
    // Objects of the module's classes (components, event handlers) die while their code is still there.
    World::GetInstance().ClearLevel(true);
    Platform::UnloadModule(Platform::ModuleHolder::GetInstance());
    mModuleReload.reset();
}

void SystemManager::RequestModuleReload()
{
    if (!mModuleReload)
        mModuleReload = std::make_unique<ModuleReload>(Platform::ModuleHolder::GetInstance());
    mModuleReload->Request();
}

const ModuleReloadOutcome& SystemManager::GetLastModuleReload() const
{
    static const ModuleReloadOutcome none;
    return mModuleReload ? mModuleReload->GetLastOutcome() : none;
}

void SystemManager::SetIsPlaying(bool playing)
{
    mPlaying = playing;
    DrainWorkerSlots();
    Audio::AudioManager::GetInstance().StopAll();
    Physics::CollisionSystem::GetInstance().ClearBodies();
    if (playing) {
        Physics::CollisionSystem::GetInstance().Initialize();
    } else {
        Graphics::Pipeline::ForgetLayers();
    }
}

}  // namespace Orvax::System
