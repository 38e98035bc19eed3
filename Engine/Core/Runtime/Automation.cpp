#include "Core/Runtime/Automation.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/Timer.h"
#include "Core/World.h"
#include "Graphics/CoreGraphics.h"
#include "Platform/Environment.h"
#include "Platform/Window.h"

namespace Orvax::System {

namespace {

/// The variable as a path; a relative one is taken from the working directory now, before start-up moves
/// into the launch folder and the project's content.
std::optional<std::string> EnvPath(const char* name)
{
    std::optional<std::string> path = Platform::EnvText(name);
    if (!path)
        return std::nullopt;
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
    return error ? *path : absolute.string();
}

}  // namespace

void UseLogFileFromEnvironment()
{
    if (std::optional<std::string> path = EnvPath("ORVAX_LOG"))
        Console::ConsoleD::GetInstance().SetLogFile(*path);
}

namespace {

// Every level file below the project's content folder (the working directory by now) but the loading
// screen, in name order.
std::vector<std::string> ProjectLevels()
{
    std::vector<std::string> levels;
    std::error_code error;
    // The project's level folder is a link into the sources in a build: follow it.
    for (auto it = std::filesystem::recursive_directory_iterator(
             ".", std::filesystem::directory_options::follow_directory_symlink, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        const std::filesystem::path& file = it->path();
        if (file.extension() == ".olevel" && file.filename() != "LoadingScreen.olevel")
            levels.push_back(file.lexically_relative(".").generic_string());
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

}  // namespace

Automation::Automation()
    : mExitAfterFrames(Platform::EnvCount("ORVAX_EXIT_AFTER_FRAMES")),
      mCapturePath(EnvPath("ORVAX_CAPTURE")),
      mLevelChangeEvery(Platform::EnvCount("ORVAX_LEVEL_CHANGE_EVERY")),
      mFirstFramePath(EnvPath("ORVAX_FIRST_FRAME_CLOCK"))
{
    if (auto statsPath = EnvPath("ORVAX_FRAME_STATS")) {
        mStats.open(*statsPath, std::ios::trunc);
        if (mStats)
            mStats << "frame,iteration_seconds,dt\n";
        else
            Console::ConsoleD::GetInstance().Report("", "Frame statistics: cannot write \"%s\"", statsPath->c_str());
    }
}

void Automation::OnPacingPoint(float dt)
{
    ++mFrames;
    std::int64_t now = SteadyNanoseconds();
    // The first pacing point only starts the clock: there is no whole iteration before it.
    if (mLastPacingPoint != 0)
        WriteStatsLine(double(now - mLastPacingPoint) * 1e-9, dt);
    mLastPacingPoint = now;
}

void Automation::WriteStatsLine(double iterationSeconds, float dt)
{
    if (!mStats)
        return;
    char line[96];
    std::snprintf(line, sizeof line, "%llu,%.9f,%.9f\n", static_cast<unsigned long long>(mFrames), iterationSeconds,
                  double(dt));
    mStats << line;
}

void Automation::BeforePresent()
{
    if (!mCapturePath)
        return;
    // With a frame limit only the last frame is read back; without one every frame may be the last.
    if (mExitAfterFrames && mFrames < *mExitAfterFrames)
        return;
    mCapture = Graphics::CoreGraphics::GetInstance().ReadBackBuffer(mCaptureWidth, mCaptureHeight);
}

void Automation::AfterPresent()
{
    if (!mFirstFramePath)
        return;
    // A start-up measurement compares this reading with the clock of whoever started the engine.
    const std::string now = std::to_string(SteadyNanoseconds()) + "\n";
    if (!WriteFileAtomically(*mFirstFramePath, now))
        Console::ConsoleD::GetInstance().Log("First frame clock: cannot write \"%s\"", mFirstFramePath->c_str());
    mFirstFramePath.reset();
}

void Automation::AfterIteration()
{
    ChangeLevelWhenDue();
    if (mExitAfterFrames && mFrames >= *mExitAfterFrames)
        Platform::Window::Window::GetInstance().Close();
}

void Automation::ChangeLevelWhenDue()
{
    if (!mLevelChangeEvery || *mLevelChangeEvery == 0 || mFrames % *mLevelChangeEvery != 0)
        return;
    if (mLevels.empty())
        mLevels = ProjectLevels();
    if (mLevels.empty())
        return;
    World::GetInstance().LoadScene(mLevels[mNextLevel].c_str());
    mNextLevel = (mNextLevel + 1) % mLevels.size();
}

bool Automation::Finish()
{
    mStats.close();
    if (!mCapturePath)
        return true;
    if (mCapture.empty()) {
        Console::ConsoleD::GetInstance().Report("", "Capture: no frame was rendered, \"%s\" not written",
                                                mCapturePath->c_str());
        return false;
    }
    std::string png;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    const bool encoded =
        stbi_write_png_to_func(append, &png, mCaptureWidth, mCaptureHeight, 4, mCapture.data(), mCaptureWidth * 4) != 0;
    if (!encoded || !WriteFileAtomically(*mCapturePath, png)) {
        Console::ConsoleD::GetInstance().Report("", "Capture: cannot write \"%s\"", mCapturePath->c_str());
        return false;
    }
    return true;
}

}  // namespace Orvax::System
