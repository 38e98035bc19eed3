/*
 * Checks frame pacing, the frame time handed to the game and the debug trace, using real sleeps
 * and real clock readings. The controller is a singleton, so its settings carry over between
 * tests; StartedController brings it back to a locked, freshly reset state with one frame counted.
 * Tests then call Update as the pacing point of a frame and read the times it measured. The plain
 * Timer is checked separately at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Core/Foundation/Timer.h"
#include "Core/FrameController.h"
#include "Platform/DebugOutput.h"

using Orvax::Graphics::Frames::FrameController;

namespace {

// Collects debug output for as long as it lives. The sink holds a pointer to this object, so the
// destructor must take it out before lines is destroyed.
struct DebugCapture {
    DebugCapture()
    {
        Orvax::Platform::SetDebugOutputSink([this](const std::string& t) { lines.push_back(t); });
    }
    ~DebugCapture() { Orvax::Platform::SetDebugOutputSink(nullptr); }
    std::vector<std::string> lines;
};

// Leaves the frame counter at 1, which is why the counts expected after it are one higher than the
// number of Update calls in the test.
FrameController& StartedController()
{
    FrameController& fc = FrameController::GetInstance();
    fc.Initialize();
    fc.LockFrameRate(true);
    fc.Reset();
    fc.Update();  // the first pacing point only starts timing
    return fc;
}

}  // namespace

TEST(FrameController, InitialStateAndFirstUpdate)
{
    FrameController& fc = FrameController::GetInstance();
    // These two values hold only before Initialize has run, so this test relies on no earlier test
    // in the process having started the singleton.
    EXPECT_TRUE(fc.FrameRateLocked());
    EXPECT_EQ(fc.GetMaxFrameRate(), 0.0f);
    fc.Initialize();
    EXPECT_EQ(fc.GetMaxFrameRate(), 60.0f);
    EXPECT_FLOAT_EQ(fc.GetFrameTime(), 1.0f / 60.0f) << "the first frame's dt before any measurement";
    fc.Update();
    EXPECT_EQ(fc.GetFrameCounter(), 1u);
    EXPECT_FLOAT_EQ(fc.GetFrameTime(), 1.0f / 60.0f);
    // Moving the start of the frame does not alter the frame time already in force.
    fc.SetFrameTimeStart(5.0f);
    EXPECT_FLOAT_EQ(fc.GetFrameTime(), 1.0f / 60.0f);
}

TEST(FrameController, LockedFrameSleepsToTheMinimumAndTracesIt)
{
    // Made before the controller is started, so the count of three lines below also proves that
    // the first Update traces nothing.
    DebugCapture capture;
    FrameController& fc = StartedController();
    fc.Update();
    EXPECT_GE(fc.GetMenuFrameTime(), 1.0f / 60.0f);
    EXPECT_EQ(fc.GetFrameCounter(), 2u);
    ASSERT_EQ(capture.lines.size(), 3u);
    EXPECT_EQ(capture.lines[0].rfind("Frame Time before Sleep: ", 0), 0u);
    EXPECT_EQ(capture.lines[0].back(), '\n');
    // This line carries its newline in front and none at the end, unlike the one before it.
    EXPECT_EQ(capture.lines[1].rfind("\nSleeping for: ", 0), 0u);
    EXPECT_NE(capture.lines[1].back(), '\n');
    EXPECT_EQ(capture.lines[2].rfind("Frame Time after Sleep: ", 0), 0u);

    // A frame that already took longer than the minimum is neither traced nor lengthened.
    capture.lines.clear();
    // 20 ms is beyond the minimum of 1/60 s, about 16.7 ms, so no sleep is left to do.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    fc.Update();
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(fc.GetFrameCounter(), 3u);
}

TEST(FrameController, UnlockedNeverSleepsNorTracesButStillCounts)
{
    DebugCapture capture;
    FrameController& fc = StartedController();
    fc.LockFrameRate(false);
    for (int i = 0; i < 3; ++i)
        fc.Update();
    EXPECT_TRUE(capture.lines.empty());
    EXPECT_EQ(fc.GetFrameCounter(), 4u);
    EXPECT_LT(fc.GetMenuFrameTime(), 1.0f / 60.0f) << "an unpaced empty frame is far shorter than a paced one";
    // The tolerance is a thousandth of the rate itself, since an unpaced rate can be very large.
    EXPECT_NEAR(fc.GetFrameRate(), 1.0f / fc.GetMenuFrameTime(), fc.GetFrameRate() * 1e-3f);
}

TEST(FrameController, DilationScalesDtButNotPacing)
{
    FrameController& fc = StartedController();
    fc.SetGlobalDilation(0.0f);
    // With dilation 0 the game's frame time is 0, yet the menu frame time still shows the full
    // paced duration.
    fc.Update();
    EXPECT_EQ(fc.GetFrameTime(), 0.0f);
    EXPECT_EQ(fc.GetLastFrameTime(), 0.0f);
    EXPECT_GE(fc.GetMenuFrameTime(), 1.0f / 60.0f);
    // Takes effect without another Update: a measured frame of 0.02 s would now read as 0.01 s.
    fc.SetGlobalDilation(0.5f);
    EXPECT_FLOAT_EQ(fc.GetFrameTime(), 0.5f * fc.GetMenuFrameTime());
}

TEST(FrameController, MaxFrameRate30PacesToAThirtieth)
{
    FrameController& fc = StartedController();
    fc.SetMaxFrameRate(30.0f);
    EXPECT_DOUBLE_EQ(fc.GetMinFrameTime(), 1.0 / 30.0);
    fc.Update();
    EXPECT_GE(fc.GetMenuFrameTime(), 1.0f / 30.0f);
}

TEST(Timer, ResetTickAndStart)
{
    Orvax::Timer timer;
    EXPECT_EQ(timer.scale, 1.0f);
    EXPECT_FALSE(timer.paused);
    EXPECT_EQ(timer.start, timer.lastTick);
    Orvax::Timer before = timer;
    // Start on a fresh timer leaves the start point where construction put it.
    timer.Start();
    EXPECT_EQ(timer.start, before.start);
    timer.Pause();
    timer.Tick();
    EXPECT_TRUE(timer.paused);
    EXPECT_GT(timer.lastTick, timer.start) << "Tick ignores the pause";
    // Brings both points together again after Tick had moved lastTick ahead.
    timer.Reset();
    EXPECT_EQ(timer.start, timer.lastTick);
}
