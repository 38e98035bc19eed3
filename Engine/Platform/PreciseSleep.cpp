#include "Platform/PreciseSleep.h"

#include <thread>

namespace Orvax::Platform {

namespace {
// The system sleep may overshoot by about this much; the rest is spent yielding.
constexpr std::chrono::microseconds kSleepSlack{500};
}  // namespace

void PreciseSleep(std::chrono::nanoseconds duration)
{
    using Clock = std::chrono::steady_clock;
    if (duration <= std::chrono::nanoseconds::zero())
        return;
    const Clock::time_point deadline = Clock::now() + duration;
    if (duration > kSleepSlack)
        std::this_thread::sleep_for(duration - kSleepSlack);
    while (Clock::now() < deadline)
        std::this_thread::yield();
}

}  // namespace Orvax::Platform
