#include <gtest/gtest.h>

#include <chrono>

#include <sys/prctl.h>

#include "Platform/PreciseSleep.h"

// The pacer never ends a sleep early, and the thread that paces keeps its timers on time from then on.
TEST(PreciseSleep, NeverEndsEarlyAndTightensThePacingThreadsTimerSlack)
{
    using Clock = std::chrono::steady_clock;
    for (const auto duration : {std::chrono::microseconds(50), std::chrono::microseconds(2000)}) {
        const Clock::time_point start = Clock::now();
        Orvax::Platform::PreciseSleep(duration);
        EXPECT_GE(Clock::now() - start, duration);
    }
    EXPECT_EQ(prctl(PR_GET_TIMERSLACK), 1000);
}
