// Frame pacing: how far each iteration lands from 1/60 s, median and 99th percentile of |iteration - 1/60 s|
// in milliseconds, on an idle machine and with every core kept busy by a load this benchmark starts and
// stops itself. Three pacers in the same run: the engine's headless run of a project with one empty level
// (its ORVAX_FRAME_STATS; the frame's own work stays small, so what shows is the pacing), a plain sleep
// loop, and a loop with the engine's sleep-then-spin.
// Mesa's software rasteriser splits each frame over a thread per core and waits for the last of them; with
// every core busy that wait, not the pacer, decides the frame. So the engine runs with the rasteriser on
// its own thread (LP_NUM_THREADS=0, which other drivers ignore), and once more with the driver's own pool
// ("engine-raster-pool") to show what the pool costs.
// On a virtual machine the host may take a busy guest's processors away for milliseconds at a time, which no
// pacer inside can help: the share of processor time the host took during each run is printed beside it
// ("<pacer>/stolen", from /proc/stat).
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "Platform/PreciseSleep.h"
#include "Support/BenchSupport.h"
#include "Support/EngineRuns.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kFrames = 600;
constexpr double kFrameSeconds = 1.0 / 60.0;
// The load never outlives a stuck run by long.
constexpr auto kLoadLimit = std::chrono::seconds(120);

// Busy threads on every core until stopped or the limit passes.
class Load {
public:
    Load()
    {
        const auto until = Clock::now() + kLoadLimit;
        for (unsigned i = 0; i < std::max(1u, std::thread::hardware_concurrency()); ++i)
            mThreads.emplace_back([this, until] {
                while (!mStop.load(std::memory_order_relaxed) && Clock::now() < until) {}
            });
    }
    ~Load()
    {
        mStop = true;
        for (std::thread& thread : mThreads)
            thread.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

private:
    std::atomic<bool> mStop{false};
    std::vector<std::thread> mThreads;
};

std::vector<double> EngineIterations(const std::filesystem::path& folder, bool rasterPool)
{
    const std::filesystem::path stats = folder / "frames.csv";
    std::vector<std::string> variables = {"ORVAX_EXIT_AFTER_FRAMES=" + std::to_string(kFrames + 1),
                                          "ORVAX_FRAME_STATS=" + stats.string()};
    if (!rasterPool)
        variables.push_back("LP_NUM_THREADS=0");
    const int status = OrvaxBench::RunEngine(folder, variables);
    std::vector<double> seconds;
    std::istringstream lines(OrvaxBench::ReadText(stats));
    std::string line;
    std::getline(lines, line);  // the header
    while (status == 0 && std::getline(lines, line)) {
        const std::size_t comma = line.find(',');
        if (comma != std::string::npos)
            seconds.push_back(std::strtod(line.c_str() + comma + 1, nullptr));
    }
    return seconds;
}

// Iterations of a loop that does no work and waits out each frame with `wait`.
template <typename Wait>
std::vector<double> LoopIterations(Wait wait)
{
    std::vector<double> seconds;
    Clock::time_point start = Clock::now();
    for (int i = 0; i < kFrames; ++i) {
        wait(start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds)));
        const Clock::time_point end = Clock::now();
        seconds.push_back(std::chrono::duration<double>(end - start).count());
        start = end;
    }
    return seconds;
}

// The system-wide processor time counters: all of it and what the host took (steal), in clock ticks.
struct ProcessorTime {
    double total = 0.0;
    double stolen = 0.0;
};

ProcessorTime ReadProcessorTime()
{
    std::ifstream stat("/proc/stat");
    std::string label;
    stat >> label;
    ProcessorTime time;
    double field = 0.0;
    // user nice system idle iowait irq softirq steal (guest time is already inside user)
    for (int i = 0; i < 8 && stat >> field; ++i) {
        time.total += field;
        if (i == 7)
            time.stolen = field;
    }
    return time;
}

void ReportStolenShare(const std::string& name, const ProcessorTime& before)
{
    const ProcessorTime after = ReadProcessorTime();
    const double total = after.total - before.total;
    if (total > 0.0)
        OrvaxBench::Report((name + "/stolen").c_str(), 1, 100.0 * (after.stolen - before.stolen) / total, "%", 2);
}

void ReportOffsets(const std::string& name, const std::vector<double>& iterations)
{
    if (iterations.empty()) {
        std::printf("%s: no iterations measured\n", name.c_str());
        return;
    }
    std::vector<double> offsets;
    for (const double seconds : iterations)
        offsets.push_back(std::fabs(seconds - kFrameSeconds) * 1000.0);
    std::sort(offsets.begin(), offsets.end());
    const int n = int(offsets.size());
    OrvaxBench::Report((name + "/median").c_str(), n, offsets[offsets.size() / 2], "ms", 4);
    OrvaxBench::Report((name + "/p99").c_str(), n, offsets[std::size_t(0.99 * double(offsets.size() - 1))], "ms", 4);
}

template <typename Measure>
void MeasureOne(const std::string& name, Measure measure)
{
    const ProcessorTime before = ReadProcessorTime();
    const std::vector<double> iterations = measure();
    ReportOffsets(name, iterations);
    ReportStolenShare(name, before);
    std::fflush(stdout);
}

void MeasureAll(const std::string& condition, const std::filesystem::path& folder)
{
    const std::string prefix = "pacing/" + condition + "/";
    MeasureOne(prefix + "engine", [&] { return EngineIterations(folder, false); });
    MeasureOne(prefix + "engine-raster-pool", [&] { return EngineIterations(folder, true); });
    MeasureOne(prefix + "sleep", [] {
        return LoopIterations([](Clock::time_point deadline) { std::this_thread::sleep_until(deadline); });
    });
    MeasureOne(prefix + "sleep-then-spin", [] {
        return LoopIterations(
            [](Clock::time_point deadline) { Orvax::Platform::PreciseSleep(deadline - Clock::now()); });
    });
}

}  // namespace

int main()
{
    const std::filesystem::path folder = OrvaxBench::EmptyProjectFolder("pacing");
    MeasureAll("idle", folder);
    {
        Load load;
        MeasureAll("loaded", folder);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
