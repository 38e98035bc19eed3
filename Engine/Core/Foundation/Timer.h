#pragma once
// A small stopwatch for game code, on the monotonic clock.
#include <cstdint>

namespace Orvax {

struct Timer {
    Timer();
    Timer(const Timer&) = default;
    Timer& operator=(const Timer&) = default;

    /// Kept for the exported interface; does nothing: the timer runs from construction or the last Reset.
    void Start() {}
    /// Last tick = now.
    void Tick();
    /// Start = last tick = now.
    void Reset();
    /// Marks the timer paused; Tick does not consult it.
    void Pause() { paused = true; }

    /// Seconds from start to the last tick.
    double GetElapsedSeconds() const { return (lastTick - start) * 1e-9; }

    std::int64_t start = 0;     ///< nanoseconds
    std::int64_t lastTick = 0;  ///< nanoseconds
    // Kept for the exported interface; nothing reads them.
    float scale = 1.0f;
    bool paused = false;
};

/// The steady clock in nanoseconds.
std::int64_t SteadyNanoseconds();

}  // namespace Orvax
