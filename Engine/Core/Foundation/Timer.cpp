/*
 * Stamps the steady clock, as a nanosecond count, into the timer; elapsed time is the difference
 * between two such stamps.
 */
#include "Core/Foundation/Timer.h"

#include <chrono>

namespace Orvax {

std::int64_t SteadyNanoseconds()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

Timer::Timer() { Reset(); }

void Timer::Tick() { lastTick = SteadyNanoseconds(); }

void Timer::Reset() { start = lastTick = SteadyNanoseconds(); }

}  // namespace Orvax
