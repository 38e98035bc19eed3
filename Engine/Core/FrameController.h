#pragma once
// Frame pacing and the game time step. The main loop calls Update once per iteration: it measures the
// whole last iteration and sleeps so an iteration lasts at least the minimum frame time (1/60 s by
// default). Tick receives that measured time times the global dilation; the dilation never changes the
// pacing. Traces of the sleeps go to the debugger output. Main thread only.
#include <chrono>
#include <cstdint>

namespace Orvax::Graphics::Frames {

class FrameController {
public:
    using time_point = std::chrono::steady_clock::time_point;

    static FrameController& GetInstance();

    /// Counter 0; maximum rate 60; rate 60; last and minimum frame time 1/60 s.
    void Initialize();
    /// Counter 0; rate = maximum rate; last frame time = minimum frame time = 1 / maximum rate.
    void Reset();
    void StartFrame();
    /// Measures the frame since its start and, when the rate is locked, sleeps up to the minimum frame time.
    void EndFrame();
    /// The pacing point: ends the running frame (the first call only starts timing), then starts the next.
    void Update();

    time_point GetCPUTime() const;

    void SetMaxFrameRate(float rate);
    float GetMaxFrameRate() const { return float(mMaxFrameRate); }
    float GetFrameRate() const { return float(mFrameRate); }
    /// Dilation × last frame time: the dt of Tick.
    float GetFrameTime() const { return float(mGlobalDilation * mLastFrameTime); }
    float GetLastFrameTime() const { return GetFrameTime(); }
    /// Last frame time without dilation, for whatever must run while game time is slowed or stopped.
    float GetMenuFrameTime() const { return float(mLastFrameTime); }
    double GetMinFrameTime() const { return mMinFrameTime; }

    void LockFrameRate(bool locked) { mRateLocked = locked; }
    bool FrameRateLocked() const { return mRateLocked; }
    float GetGlobalDilation() const { return float(mGlobalDilation); }
    void SetGlobalDilation(float dilation) { mGlobalDilation = dilation; }
    unsigned long long GetFrameCounter() const { return mFrameCounter; }
    /// Kept for the exported interface; does nothing.
    void SetFrameTimeStart(float) {}

private:
    FrameController() = default;
    void MeasureFrame(std::int64_t now);

    bool mRateLocked = true;
    double mMaxFrameRate = 0.0;
    double mFrameRate = 0.0;
    double mLastFrameTime = 0.0;
    double mMinFrameTime = 0.0;
    double mGlobalDilation = 1.0;
    std::int64_t mFrameStart = 0;
    std::int64_t mFrameEnd = 0;
    unsigned long long mFrameCounter = 0;
};

}  // namespace Orvax::Graphics::Frames
