#pragma once
// Sleeping for frame pacing: the system sleep to shortly before the deadline, then a spin on the clock for
// the rest. The spin never yields: on a busy machine a yield hands the core away for a whole time slice.
// The first call on a thread asks for a 1 us timer slack and a short scheduler slice (prompt wake-ups,
// no more processor time), where the system grants them without privileges; a refusal is logged.
#include <chrono>

namespace Orvax::Platform {

void PreciseSleep(std::chrono::nanoseconds duration);

}  // namespace Orvax::Platform
