#pragma once
// The one random generator the engine's effects share: a 32-bit Mersenne twister with the standard default
// seed (5489), created on first use, so a run is repeatable on every platform. Main thread only, not locked.
#include <random>

namespace Orvax {

std::mt19937& SharedRandomGenerator();

}  // namespace Orvax
