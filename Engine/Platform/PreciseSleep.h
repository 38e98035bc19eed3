#pragma once
// Sleeping for frame pacing: the coarse part with the system sleep, the last stretch by yielding, so a
// paced frame ends within microseconds of its target.
#include <chrono>

namespace Orvax::Platform {

void PreciseSleep(std::chrono::nanoseconds duration);

}  // namespace Orvax::Platform
