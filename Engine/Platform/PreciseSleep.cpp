#include "Platform/PreciseSleep.h"

#include <thread>

namespace Orvax::Platform {

namespace {
// How late the system sleep may wake us, loaded machine included; this much is spun instead.
constexpr std::chrono::microseconds kSleepSlack{200};
}  // namespace

void PreciseSleep(std::chrono::nanoseconds duration)
{
    using Clock = std::chrono::steady_clock;
    if (duration <= std::chrono::nanoseconds::zero())
        return;
    const Clock::time_point deadline = Clock::now() + duration;
    if (duration > kSleepSlack)
        std::this_thread::sleep_for(duration - kSleepSlack);
    while (Clock::now() < deadline) {}
}

}  // namespace Orvax::Platform
