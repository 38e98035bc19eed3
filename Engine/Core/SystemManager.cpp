/*
 * Brings the engine up, runs its main loop and takes it down. Initialize prepares the services,
 * then Update loads the game module, reads the launch file and repeats RunIteration until the
 * window is gone; Shutdown clears the world before the module is unloaded. The launch file names a
 * project file, whose folder gives the content root and whose text names the first level. Problems
 * in these files are reported and leave the loop running without a level.
 */
#include "Core/SystemManager.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Assets/Importers/EngineImporters.h"
#include "Assets/ResourceManager.h"
#include "Audio/AudioManager.h"
#include "Core/Automation.h"
#include "Core/BackgroundTextureLoader.h"
#include "Core/ConsoleD.h"
#include "Core/Debugging.h"
#include "Core/Factory.h"
#include "Core/FrameController.h"
#include "Core/FramePasses.h"
#include "Core/LevelManager.h"
#include "Core/PendingBeginPlay.h"
#include "Core/WorkerSlots.h"
#include "Core/World.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Physics/CollisionSystem.h"
#include "Platform/FileSystemPath.h"
#include "Platform/Input.h"
#include "Platform/ModuleLoader.h"
#include "Platform/Window.h"

namespace Orvax::System {

namespace {

using Graphics::Frames::FrameController;

// Holds JSON despite its extension: ReadLaunchFile parses it with ReadJsonFile.
constexpr const char* kLaunchFile = "Config/launch.ini";

// Writes the same line to the console log and to standard error, and throws nothing, so the caller
// decides what to skip.
void ReportLaunchProblem(const std::string& file, const std::string& problem)
{
    Console::ConsoleD::GetInstance().Log("%s: %s; running with an empty world", file.c_str(), problem.c_str());
    std::fprintf(stderr, "%s: %s; running with an empty world\n", file.c_str(), problem.c_str());
}

/// The file's JSON document; none when it cannot be opened (silently) or is not valid JSON (reported).
std::optional<nlohmann::json> ReadJsonFile(const std::string& file)
{
    std::ifstream in(Platform::ToSystemPath(file));
    if (!in)
        return std::nullopt;
    // With exceptions turned off, a syntax error comes back as a discarded value, which the next
    // check catches.
    nlohmann::json document = nlohmann::json::parse(in, nullptr, false);
    if (document.is_discarded()) {
        ReportLaunchProblem(file, "not valid JSON");
        return std::nullopt;
    }
    return document;
}

/// The text under key; none (reported) when the document has no such key or it is not a string.
std::optional<std::string> ReadTextKey(const nlohmann::json& document, const char* key, const std::string& file)
{
    // This check must come first: operator[] on a const document requires the key to exist.
    if (!document.is_object() || !document.contains(key)) {
        ReportLaunchProblem(file, std::string("no \"") + key + "\" key");
        return std::nullopt;
    }
    if (!document[key].is_string()) {
        ReportLaunchProblem(file, std::string("\"") + key + "\" is not a text");
        return std::nullopt;
    }
    return document[key].get<std::string>();
}

// The content root sits beside the project file: "Games/Demo/demo.json" gives
// "Games/Demo//Content". A folder the resource manager rejects with an exception is reported, and
// the launch still goes on to the level.
void UseProjectContent(const std::string& projectFile)
{
    std::size_t separator = Platform::LastSeparator(projectFile);
    std::string root = (separator == std::string::npos ? std::string() : projectFile.substr(0, separator)) + "//Content";
    try {
        ResourceManager::GetInstance().SetProjectPath(root.c_str());
    } catch (const std::exception& e) {
        ReportLaunchProblem(projectFile, "its content folder \"" + root + "\" cannot be used (" + e.what() + ")");
    }
}

}  // namespace

SystemManager& SystemManager::GetInstance()
{
    static SystemManager instance;
    return instance;
}

// Constructor and destructor are defined here, where Automation is a complete type, as deleting
// the one held by mAutomation requires.
SystemManager::SystemManager() = default;
SystemManager::~SystemManager() = default;

// The order matters: importers are registered before the resource manager initializes, and the
// pipeline has opened the window before input is initialized.
void SystemManager::Initialize()
{
    Assets::Importers::RegisterEngineImporters(ResourceManager::GetInstance());
    ResourceManager::GetInstance().Initialize();
    Debugging::HideConsole();
    Factory::RegisterComponents();
    // The pipeline's construction opens the window and context and loads the built-in shaders.
    Graphics::Pipeline::GetInstance();
    Platform::Input::Initialize();
    FrameController& frames = FrameController::GetInstance();
    frames.LockFrameRate(true);
    frames.SetMaxFrameRate(60.0f);
    Audio::AudioManager::GetInstance().Initialize();
    frames.Reset();
    Graphics::CoreGraphics& graphics = Graphics::CoreGraphics::GetInstance();
    // The limit of 60 set above, about 16.7 ms a frame, is then the pacing left in force here.
    if (graphics.GetVSyncEnabled())
        graphics.SetVSyncEnabled(false);
}

// Each step needs the one before it, so the first failure ends the launch. A project without a
// usable "GameLevel" still gets its content folder and window size.
void SystemManager::ReadLaunchFile()
{
    std::optional<nlohmann::json> launch = ReadJsonFile(kLaunchFile);
    if (!launch)
        return;
    std::optional<std::string> projectFile = ReadTextKey(*launch, "Startup Project", kLaunchFile);
    if (!projectFile)
        return;
    std::optional<nlohmann::json> project = ReadJsonFile(*projectFile);
    if (!project)
        return;
    // The content root is set before the level is requested. LoadScene only hands the path to the
    // level manager's handler, so no level is loaded when this method returns.
    UseProjectContent(*projectFile);
    Platform::Window::Window::GetInstance().SetSize({1792.0f, 1008.0f});
    if (std::optional<std::string> level = ReadTextKey(*project, "GameLevel", *projectFile))
        World::GetInstance().LoadScene(level->c_str());
}

// The module is loaded before the launch file can request a level. The window is tested only
// between iterations, so one that closes midway still lets its iteration finish, and Finish runs
// once after the last.
void SystemManager::Update()
{
    Platform::LoadModule(Platform::ModuleHolder::GetInstance());
    Platform::Window::Window& window = Platform::Window::Window::GetInstance();
    window.Update();
    ReadLaunchFile();
    DrainWorkerSlots();
    mAutomation = std::make_unique<Automation>();
    while (window.Exists())
        RunIteration();
    mAutomation->Finish();
}

// One frame. Rendering comes before the tick pass and Present after it, so movement made in this
// tick is drawn in the next iteration.
void SystemManager::RunIteration()
{
    // Covers a caller that runs single iterations without going through Update.
    if (!mAutomation)
        mAutomation = std::make_unique<Automation>();
    LevelManager::GetInstance().Update();
    Platform::Input::Update();
    Platform::Window::Window::GetInstance().Update();
    Graphics::Pipeline::GetInstance().Render(0);
    RunBeginPlayPass();

    FrameController& frames = FrameController::GetInstance();
    frames.Update();
    // Read after the frame controller's update, so automation and the tick pass get the same,
    // current frame time.
    const float dt = frames.GetFrameTime();
    mAutomation->OnPacingPoint(dt);

    RunTickPass(dt);
    Physics::CollisionSystem::GetInstance().CollideAllBodies();
    StartWorker(2, [] { Audio::AudioManager::GetInstance().Update(); });
    // The audio update started just above is drained before the late tick pass begins.
    DrainWorkerSlots();
    RunLateTickPass();

    mAutomation->BeforePresent();
    Graphics::CoreGraphics::GetInstance().Present();
    BackgroundTextureLoader::GetInstance().Step();
    // Objects removed during the ticks stay alive through collisions and the late tick pass, and
    // are deleted here in the same iteration.
    World::GetInstance().DestroyPendingRemovals();
    mAutomation->AfterIteration();
}

// Call this with no WorldWalk open: ClearLevel would otherwise put off the deletions until the
// walk ends, after the module is unloaded. Its true argument keeps it from spawning a new "Main
// Space".
void SystemManager::Shutdown()
{
    // Objects of the module's classes (components, event handlers) die while their code is still there.
    World::GetInstance().ClearLevel(true);
    Platform::UnloadModule(Platform::ModuleHolder::GetInstance());
}

// Starting and stopping both silence the audio and empty the collision system. The value is not
// compared with the old one, so a repeated call does the resets again.
void SystemManager::SetIsPlaying(bool playing)
{
    mPlaying = playing;
    // Worker slots are drained first because one of them may hold an audio update, and StopAll
    // acts on the same manager.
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
