#include "Platform/PreciseSleep.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <thread>

#include <sched.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Core/Foundation/ConsoleD.h"

namespace Orvax::Platform {

namespace {
// How late the system sleep may wake us, loaded machine included; this much is spun instead.
constexpr std::chrono::microseconds kSleepSlack{200};
// A timer may fire this late by default (50 us); a pacer wants it on time.
constexpr unsigned long kTimerSlackNanoseconds = 1000;
// The scheduler slice asked for: shorter than the default (about 3 ms), so a thread that wakes on a deadline
// takes its core from whatever ran there meanwhile; longer than the spin, which a slice running out halfway
// would hand to the load for a whole slice of its own.
constexpr std::uint64_t kWakeSliceNanoseconds = 500'000;

// The kernel's sched_attr; the C library declares no wrapper.
struct SchedulingAttributes {
    std::uint32_t size;
    std::uint32_t policy;
    std::uint64_t flags;
    std::int32_t nice;
    std::uint32_t priority;
    std::uint64_t runtime;
    std::uint64_t deadline;
    std::uint64_t period;
    std::uint32_t utilMin;
    std::uint32_t utilMax;
};

/// A short slice for the calling thread, same policy and nice: a request for prompt wake-ups, not for
/// more of the processor. Kernels before 6.12 do not know it; nothing else changes then. A thread under
/// another policy (real time, given by whoever started the engine) keeps it.
bool RequestShortSlice()
{
    SchedulingAttributes attributes{};
    if (syscall(SYS_sched_getattr, 0, &attributes, sizeof attributes, 0) != 0)
        return false;
    if (attributes.policy != SCHED_OTHER)
        return true;
    attributes.size = sizeof attributes;
    attributes.flags = 0;
    attributes.runtime = kWakeSliceNanoseconds;
    return syscall(SYS_sched_setattr, 0, &attributes, 0) == 0;
}

/// Once per pacing thread: timers on time and prompt wake-ups, where the system allows them unprivileged.
void PrepareThreadForPacing()
{
    thread_local bool prepared = false;
    if (prepared)
        return;
    prepared = true;
    auto& console = Console::ConsoleD::GetInstance();
    if (prctl(PR_SET_TIMERSLACK, kTimerSlackNanoseconds) != 0)
        console.Log("Frame pacing: the system keeps its timer slack (%s); frames may end a little late",
                    std::strerror(errno));
    if (!RequestShortSlice())
        console.Log(
            "Frame pacing: the system gives no short scheduler slice (%s); on a busy machine frames may "
            "end late",
            std::strerror(errno));
}

}  // namespace

void PreciseSleep(std::chrono::nanoseconds duration)
{
    using Clock = std::chrono::steady_clock;
    if (duration <= std::chrono::nanoseconds::zero())
        return;
    const Clock::time_point deadline = Clock::now() + duration;
    PrepareThreadForPacing();
    if (duration > kSleepSlack)
        std::this_thread::sleep_until(deadline - kSleepSlack);
    while (Clock::now() < deadline) {}
}

}  // namespace Orvax::Platform
