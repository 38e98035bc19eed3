#include "Core/Runtime/Automation.h"

#include <cstdio>
#include <filesystem>
#include <string>

#include <stb_image_write.h>

#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/Timer.h"
#include "Graphics/CoreGraphics.h"
#include "Platform/Environment.h"
#include "Platform/Window.h"

namespace Orvax::System {

void UseLogFileFromEnvironment()
{
    if (std::optional<std::string> path = Platform::EnvText("ORVAX_LOG")) {
        std::error_code error;
        const std::filesystem::path absolute = std::filesystem::absolute(*path, error);
        Console::ConsoleD::GetInstance().SetLogFile(error ? *path : absolute.string());
    }
}

Automation::Automation()
    : mExitAfterFrames(Platform::EnvCount("ORVAX_EXIT_AFTER_FRAMES")),
      mCapturePath(Platform::EnvText("ORVAX_CAPTURE")),
      mFirstFramePath(Platform::EnvText("ORVAX_FIRST_FRAME_CLOCK"))
{
    if (auto statsPath = Platform::EnvText("ORVAX_FRAME_STATS")) {
        mStats.open(*statsPath, std::ios::trunc);
        if (mStats)
            mStats << "frame,iteration_seconds,dt\n";
        else
            Console::ConsoleD::GetInstance().Log("Frame statistics: cannot write \"%s\"", statsPath->c_str());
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
    if (mExitAfterFrames && mFrames >= *mExitAfterFrames)
        Platform::Window::Window::GetInstance().Close();
}

bool Automation::Finish()
{
    mStats.close();
    if (!mCapturePath)
        return true;
    if (mCapture.empty()) {
        Console::ConsoleD::GetInstance().Log("Capture: no frame was rendered, \"%s\" not written",
                                             mCapturePath->c_str());
        std::fprintf(stderr, "Capture: no frame was rendered, \"%s\" not written\n", mCapturePath->c_str());
        return false;
    }
    std::string png;
    const auto append = [](void* into, void* data, int size) {
        static_cast<std::string*>(into)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
    };
    const bool encoded =
        stbi_write_png_to_func(append, &png, mCaptureWidth, mCaptureHeight, 4, mCapture.data(), mCaptureWidth * 4) != 0;
    if (!encoded || !WriteFileAtomically(*mCapturePath, png)) {
        Console::ConsoleD::GetInstance().Log("Capture: cannot write \"%s\"", mCapturePath->c_str());
        std::fprintf(stderr, "Capture: cannot write \"%s\"\n", mCapturePath->c_str());
        return false;
    }
    return true;
}

}  // namespace Orvax::System
