#pragma once
// What every benchmark shares: timing a run, the median of repeated runs, and the one line format the
// tools read ("BENCH <name> <N> <value> <unit>").
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace OrvaxBench {

/// The middle value (the upper one of an even count); the values need not be sorted.
inline double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

/// Milliseconds one call of run takes.
template <typename Run>
double Milliseconds(Run&& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

/// Prints one result line with the given number of decimals.
inline void Report(const char* name, int n, double value, const char* unit, int decimals = 3)
{
    std::printf("BENCH %s %d %.*f %s\n", name, n, decimals, value, unit);
}

}  // namespace OrvaxBench
