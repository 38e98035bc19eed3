/*
 * Measures each pass of the main loop and sleeps off what is left of the minimum frame time.
 * Update drives it: with the counter at 0 it only stamps a start, otherwise it ends the running
 * frame and begins the next at the measured end. The maximum rate must be set, by Initialize or
 * SetMaxFrameRate, before Reset divides by it.
 */
#include "Core/FrameController.h"

#include <cstdio>
#include <string>

#include "Core/Foundation/Timer.h"
#include "Platform/DebugOutput.h"
#include "Platform/PreciseSleep.h"

namespace Orvax::Graphics::Frames {

namespace {

std::string Formatted(const char* label, double value, const char* ending)
{
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s%f%s", label, value, ending);
    return buffer;
}

}  // namespace

FrameController& FrameController::GetInstance()
{
    static FrameController instance;
    return instance;
}

void FrameController::Initialize()
{
    mFrameCounter = 0;
    mMaxFrameRate = 60.0;
    mFrameRate = 60.0;
    mLastFrameTime = mMinFrameTime = 1.0 / 60.0;
}

void FrameController::Reset()
{
    mFrameCounter = 0;
    mFrameRate = mMaxFrameRate;
    mLastFrameTime = mMinFrameTime = 1.0 / mMaxFrameRate;
}

void FrameController::StartFrame() { mFrameStart = SteadyNanoseconds(); }

void FrameController::MeasureFrame(std::int64_t now)
{
    mFrameEnd = now;
    mLastFrameTime = double(now - mFrameStart) * 1e-9;
}

void FrameController::EndFrame()
{
    MeasureFrame(SteadyNanoseconds());
    // At 60 frames per second a 10 ms frame falls short of 16.67 ms, so about 6.67 ms are slept.
    if (mRateLocked && !(mLastFrameTime >= mMinFrameTime)) {
        Platform::WriteDebugOutput(Formatted("Frame Time before Sleep: ", mLastFrameTime, "\n"));
        float sleepMs = float(mMinFrameTime * 1000.0 - mLastFrameTime * 1000.0);
        Platform::WriteDebugOutput(Formatted("\nSleeping for: ", double(sleepMs), ""));
        // Sleep to the exact end of the frame, not to whole milliseconds: truncating would end
        // every paced frame up to 1 ms early.
        std::int64_t target = mFrameStart + std::int64_t(mMinFrameTime * 1e9);
        // The clock is read again because writing the traces has itself used up part of the
        // remaining time.
        Platform::PreciseSleep(std::chrono::nanoseconds(target - SteadyNanoseconds()));
        MeasureFrame(SteadyNanoseconds());
        Platform::WriteDebugOutput(Formatted("Frame Time after Sleep: ", mLastFrameTime, "\n"));
    }
    // A measurement of zero would divide by zero; the rate and the counter then keep their values.
    if (mLastFrameTime != 0.0) {
        mFrameRate = 1.0 / mLastFrameTime;
        ++mFrameCounter;
    }
}

void FrameController::Update()
{
    // Initialize and Reset zero the counter, so the next call restarts timing instead of measuring
    // from a stale start.
    if (mFrameCounter != 0) {
        EndFrame();
        mFrameStart = mFrameEnd;  // the next frame starts where this one was measured to end: no gap
    } else {
        mFrameCounter = 1;
        StartFrame();
    }
}

FrameController::time_point FrameController::GetCPUTime() const { return std::chrono::steady_clock::now(); }

void FrameController::SetMaxFrameRate(float rate)
{
    mMaxFrameRate = rate;
    mMinFrameTime = 1.0 / double(rate);
}

}  // namespace Orvax::Graphics::Frames
