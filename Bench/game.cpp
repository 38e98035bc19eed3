// The sample game's scripted playthrough in the real engine: the median and spread of the frame time over
// the whole run, from ORVAX_FRAME_STATS. Run from the build's bin folder (Bench/run.sh does).
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Support/BenchSupport.h"

namespace {

std::vector<double> ReadIterationSeconds(const std::string& path)
{
    std::ifstream file(path);
    std::string line;
    std::getline(file, line);  // the header
    std::vector<double> seconds;
    while (std::getline(file, line)) {
        const std::size_t first = line.find(',');
        if (first != std::string::npos)
            seconds.push_back(std::strtod(line.c_str() + first + 1, nullptr));
    }
    return seconds;
}

double Percentile(std::vector<double> values, double p)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0.0 : values[std::size_t(p * double(values.size() - 1))];
}

}  // namespace

int main()
{
    const std::string stats = "/tmp/orvax-bench-game.csv";
    // The engine moves into the project's content folder before the game reads the script: a full path.
    const std::string script = (std::filesystem::current_path() / "Projects/Demo/Scripts/Playthrough.script").string();
    const std::string logPath = "/tmp/orvax-bench-game.log";
    const std::string command =
        "ORVAX_HEADLESS=1 ALSOFT_DRIVERS=null ORVAX_EXIT_AFTER_FRAMES=3600 ORVAX_GAME_SCRIPT=" + script +
        " ORVAX_FRAME_STATS=" + stats + " ORVAX_LOG=" + logPath + " ./Engine > /dev/null 2>&1";
    if (std::system(command.c_str()) != 0) {
        std::fprintf(stderr, "bench_game: the engine run failed (run from the build's bin folder)\n");
        return 1;
    }
    const std::vector<double> seconds = ReadIterationSeconds(stats);
    std::remove(stats.c_str());
    std::ifstream logFile(logPath);
    const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    std::remove(logPath.c_str());
    if (logText.find("win screen") == std::string::npos) {
        std::fprintf(stderr, "bench_game: the scripted run did not reach the win screen\n");
        return 1;
    }
    if (seconds.empty()) {
        std::fprintf(stderr, "bench_game: no frame statistics were written\n");
        return 1;
    }
    const int n = int(seconds.size());
    const double median = OrvaxBench::Median(seconds) * 1000.0;
    OrvaxBench::Report("game_frame_median", n, median, "ms");
    OrvaxBench::Report("game_frame_median_off_60hz", n, std::fabs(median - 1000.0 / 60.0), "ms");
    OrvaxBench::Report("game_frame_p95", n, Percentile(seconds, 0.95) * 1000.0, "ms");
    return 0;
}
