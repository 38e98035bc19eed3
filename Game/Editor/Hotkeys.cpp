/*
 * Carries out the editor's key actions by passing them to the engine and logging the outcome of
 * most. A counter raised on each content reload lets panels notice it by comparing numbers,
 * without registering for anything.
 */
#include "Hotkeys.h"

#include <chrono>
#include <ctime>

#include "FrameCapture.h"

namespace Game::Editor {

namespace {

unsigned gContentGeneration = 0;

// The line goes in as an argument, so a percent sign in a path is not read as a format.
void Log(const std::string& line) { Orvax::Console::ConsoleD::GetInstance().LogFrom("Editor", "%s", line.c_str()); }

}  // namespace

void ReloadChangedContent()
{
    Orvax::ResourceManager::GetInstance().ReloadContent();
    // Raised after the reload, so whoever sees the new number finds the reloaded content.
    ++gContentGeneration;
    Log("Reloaded the content that changed on disk");
}

unsigned ContentGeneration() { return gContentGeneration; }

void ReloadGameModule()
{
    Orvax::System::SystemManager::GetInstance().RequestModuleReload();
    Log("Reloading the game module at the end of this frame");
}

std::string ModuleReloadLine()
{
    const Orvax::System::ModuleReloadOutcome& last = Orvax::System::SystemManager::GetInstance().GetLastModuleReload();
    return last.result == Orvax::System::ModuleReloadOutcome::Result::None ? std::string() : last.message;
}

void ToggleFullScreen()
{
    Orvax::Platform::Window::Window& window = Orvax::Platform::Window::Window::GetInstance();
    window.SetFullscreen(!window.GetFullscreen());
}

std::filesystem::path ScreenshotPath(const std::filesystem::path& contentFolder)
{
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char name[64];
    std::strftime(name, sizeof name, "Screenshot-%Y%m%d-%H%M%S.png", &local);
    // A trailing slash leaves no file name: "game/content/" first becomes "game/content", and both
    // spellings end up in "game".
    std::filesystem::path folder = contentFolder.has_filename() ? contentFolder : contentFolder.parent_path();
    return folder.parent_path() / name;
}

std::string TakeScreenshot()
{
    const std::filesystem::path file = ScreenshotPath(std::filesystem::current_path());
    if (!WriteFramePng(file.string())) {
        Log("Could not write the screenshot " + file.string());
        return {};
    }
    Log("Screenshot written to " + file.string());
    return file.string();
}

}  // namespace Game::Editor
