// Start-up: seconds from starting the Engine to its first presented frame (ORVAX_FIRST_FRAME_CLOCK), for a
// project with one empty level and for the sample project; the median of several runs.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Core/Foundation/Timer.h"
#include "Support/BenchSupport.h"
#include "Support/EngineRuns.h"

namespace {

constexpr int kRuns = 7;

// Seconds to the first presented frame of one run in `folder`; negative when the run failed.
double SecondsToFirstFrame(const std::filesystem::path& folder)
{
    const std::filesystem::path mark = std::filesystem::temp_directory_path() / "orvax-bench-first-frame";
    std::filesystem::remove(mark);
    const std::int64_t start = Orvax::SteadyNanoseconds();
    if (OrvaxBench::RunEngine(folder, {"ORVAX_EXIT_AFTER_FRAMES=1", "ORVAX_FIRST_FRAME_CLOCK=" + mark.string()}) != 0)
        return -1.0;
    const std::string text = OrvaxBench::ReadText(mark);
    if (text.empty())
        return -1.0;
    return double(std::strtoll(text.c_str(), nullptr, 10) - start) * 1e-9;
}

void Measure(const char* name, const std::filesystem::path& folder)
{
    std::vector<double> seconds;
    for (int i = 0; i < kRuns; ++i) {
        const double s = SecondsToFirstFrame(folder);
        if (s < 0) {
            std::printf("%s: the engine run failed\n", name);
            return;
        }
        seconds.push_back(s);
    }
    OrvaxBench::Report(name, kRuns, OrvaxBench::Median(seconds), "s");
    std::fflush(stdout);
}

}  // namespace

int main()
{
    const std::filesystem::path empty = OrvaxBench::EmptyProjectFolder("startup");
    Measure("startup/empty-project", empty);
    Measure("startup/sample-project", OrvaxBench::BinFolder());
    std::filesystem::remove_all(empty);
    return 0;
}
