#pragma once
// The life of the process: starts every engine service in a fixed order, reads the launch and project
// files, runs the frame loop until the window closes. Main thread only.
//
// One iteration of the loop, in order: level manager, input, window events, render, BeginPlay pass, the
// pacing point (one per iteration: an iteration lasts the minimum frame time, 1/60 s by default, and dt is
// the measured length of the last whole iteration times the dilation), tick pass, collisions, audio update
// (a worker joined at once), LateTick pass, present, background loading step, deferred destruction, and
// the game module's reload when one is due.
#include <memory>

namespace Orvax::System {

class Automation;
class ModuleReload;
struct ModuleReloadOutcome;

class SystemManager {
public:
    static SystemManager& GetInstance();

    /// Reads the automation variables, moves into the folder holding the launch file (the working directory,
    /// else the executable's), then starts the services (importers, resources, components, window and GL
    /// context, input, frame pacing at 60 per second, audio).
    void Initialize();
    /// Reads the launch file, then runs the loop while the window exists; returns when it no longer does.
    void Update();
    /// Unloads the game-code module.
    void Shutdown();

    /// The editor's reload of the game module: at the end of this frame the world is saved to memory, the
    /// rebuilt module beside the executable replaces the running one and the world is read back (a rebuild
    /// is also noticed on its own). A build that does not load leaves the running module in place.
    void RequestModuleReload();
    /// What the last reload came to (Result::None before the first).
    const ModuleReloadOutcome& GetLastModuleReload() const;

    /// Reads "Config/launch.ini" and the project file it names, and requests the first level. A file that
    /// is missing, not valid JSON or lacks its key is named in the log and on standard error, and the loop
    /// then runs with an empty world.
    void ReadLaunchFile();
    /// One iteration of the main loop.
    void RunIteration();

    /// Switches between play and stop: joins the workers, stops every sound, resets collision state.
    void SetIsPlaying(bool playing);
    /// Always true: the loop is the same in both states.
    // Kept for the exported interface; the engine never asks.
    bool GetIsPlaying() const { return true; }
    void SetShowGUI(bool show) { mShowGUI = show; }

private:
    SystemManager();
    ~SystemManager();
    /// The steps of an iteration that run game code, from rendering to the end-of-frame destruction.
    void RunWorldPasses();

    // Kept for the exported interface; nothing reads them.
    bool mShowGUI = true;
    bool mPlaying = false;
    std::unique_ptr<Automation> mAutomation;
    std::unique_ptr<ModuleReload> mModuleReload;
};

}  // namespace Orvax::System
