// Frame pacing: how far each iteration lands from 1/60 s, median and 99th percentile of |iteration - 1/60 s|
// in milliseconds, on an idle machine, with every core kept busy by a load this benchmark starts and stops
// itself ("loaded"), and with half of them busy ("half-loaded"). Three pacers in the same run: the engine's
// headless run of a project with one empty level (its ORVAX_FRAME_STATS; the frame's own work stays small,
// so what shows is the pacing), a plain sleep loop, and a loop with the engine's sleep-then-spin.
// Mesa's software rasteriser splits each frame over a thread per core and waits for the last of them; with
// every core busy that wait, not the pacer, decides the frame. So the engine runs with the rasteriser on
// its own thread (LP_NUM_THREADS=0, which other drivers ignore), and once more with the driver's own pool
// ("engine-raster-pool") to show what the pool costs.
// A processor can also be taken away from the whole system: on a virtual machine whose host gives it less than
// all its processors' worth of time, a busy guest's processors stop for milliseconds at a time, and no pacer
// inside can help. Each load thread notes every stretch of more than 0.2 ms in which it did not run; beside
// each loaded pacer go the longest such stretch and the share of the load's time lost in them
// ("<pacer>/load-longest-stop", "<pacer>/load-stopped-share"). The engine's own threads take some of it;
// stops much longer than a scheduler slice (about 3 ms) are the host's. The half load shows the pacers where
// such a host still runs every busy processor.
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <cstdint>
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

// A stretch longer than this between two clock readings of a busy thread is a stop: it did not run.
constexpr auto kShortestStop = std::chrono::microseconds(200);

// What the load's threads missed since the last look.
struct LoadStops {
    double longestMilliseconds = 0.0;
    double stoppedShare = 0.0;  // of all the load threads' time
};

unsigned ProcessorCount() { return std::max(1u, std::thread::hardware_concurrency()); }

// Busy threads until stopped or the limit passes; each notes the stretches it did not run.
class Load {
public:
    explicit Load(unsigned threadCount) : mThreadCount(threadCount), mStops(mThreadCount)
    {
        const auto until = Clock::now() + kLoadLimit;
        mLastLook = Clock::now();
        for (unsigned i = 0; i < mThreadCount; ++i)
            mThreads.emplace_back([this, until, &stops = mStops[i]] { Spin(until, stops); });
    }
    ~Load()
    {
        mStop = true;
        for (std::thread& thread : mThreads)
            thread.join();
    }
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    /// The stops since the last call (or since the load started), and a fresh start for the next.
    LoadStops TakeStops()
    {
        const Clock::time_point now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - mLastLook).count() * double(mThreadCount);
        mLastLook = now;
        std::int64_t longest = 0, stopped = 0;
        for (ThreadStops& stops : mStops) {
            longest = std::max(longest, stops.longestNanoseconds.exchange(0));
            stopped += stops.stoppedNanoseconds.exchange(0);
        }
        return {double(longest) * 1e-6, elapsed > 0.0 ? double(stopped) * 1e-9 / elapsed : 0.0};
    }

private:
    struct alignas(64) ThreadStops {
        std::atomic<std::int64_t> longestNanoseconds{0};
        std::atomic<std::int64_t> stoppedNanoseconds{0};
    };

    void Spin(Clock::time_point until, ThreadStops& stops)
    {
        Clock::time_point last = Clock::now();
        while (!mStop.load(std::memory_order_relaxed) && last < until) {
            const Clock::time_point now = Clock::now();
            if (now - last > kShortestStop) {
                const std::int64_t stop = std::chrono::duration_cast<std::chrono::nanoseconds>(now - last).count();
                stops.stoppedNanoseconds.fetch_add(stop, std::memory_order_relaxed);
                if (stop > stops.longestNanoseconds.load(std::memory_order_relaxed))
                    stops.longestNanoseconds.store(stop, std::memory_order_relaxed);
            }
            last = now;
        }
    }

    unsigned mThreadCount;
    std::vector<ThreadStops> mStops;
    Clock::time_point mLastLook;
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

void ReportStops(const std::string& name, const LoadStops& stops)
{
    OrvaxBench::Report((name + "/load-longest-stop").c_str(), 1, stops.longestMilliseconds, "ms", 2);
    OrvaxBench::Report((name + "/load-stopped-share").c_str(), 1, 100.0 * stops.stoppedShare, "%", 2);
}

// One pacer's offsets, and with a load running, what the load missed meanwhile.
template <typename Measure>
void MeasureOne(const std::string& name, Load* load, Measure measure)
{
    if (load)
        load->TakeStops();
    const std::vector<double> iterations = measure();
    ReportOffsets(name, iterations);
    if (load)
        ReportStops(name, load->TakeStops());
    std::fflush(stdout);
}

void MeasureAll(const std::string& condition, const std::filesystem::path& folder, Load* load)
{
    const std::string prefix = "pacing/" + condition + "/";
    MeasureOne(prefix + "engine", load, [&] { return EngineIterations(folder, false); });
    MeasureOne(prefix + "engine-raster-pool", load, [&] { return EngineIterations(folder, true); });
    MeasureOne(prefix + "sleep", load, [] {
        return LoopIterations([](Clock::time_point deadline) { std::this_thread::sleep_until(deadline); });
    });
    MeasureOne(prefix + "sleep-then-spin", load, [] {
        return LoopIterations(
            [](Clock::time_point deadline) { Orvax::Platform::PreciseSleep(deadline - Clock::now()); });
    });
}

}  // namespace

int main()
{
    const std::filesystem::path folder = OrvaxBench::EmptyProjectFolder("pacing");
    MeasureAll("idle", folder, nullptr);
    {
        Load load(ProcessorCount());
        MeasureAll("loaded", folder, &load);
    }
    {
        Load load(std::max(1u, ProcessorCount() / 2));
        MeasureAll("half-loaded", folder, &load);
    }
    std::filesystem::remove_all(folder);
    return 0;
}
