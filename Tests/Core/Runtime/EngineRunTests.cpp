// Runs the Engine executable the way an unattended run does, steered by the ORVAX_* variables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

#include <stb_image.h>

#include "Support/RunProgram.h"
#include "Support/TempFolder.h"

namespace {

using OrvaxTest::TempFolder;

/// Runs Engine in folder with the extra variables; answers its exit status (-1 when it did not exit).
int RunEngine(const std::filesystem::path& folder, const std::vector<std::string>& variables)
{
    return OrvaxTest::RunProgram(std::string(ORVAX_BIN_DIR) + "/Engine", folder, variables);
}

/// A run folder with the engine content but no project: the world stays empty.
TempFolder EmptyRunFolder(const char* tag)
{
    TempFolder folder(tag);
    std::filesystem::create_directory_symlink(std::filesystem::path(ORVAX_BIN_DIR) / "Content",
                                              folder.Path() / "Content");
    folder.Write("Config/launch.ini", R"({"Startup Project": "Nothing\\Here.oproject"})");
    return folder;
}

struct StatsLine {
    double iteration;
    double dt;
};

std::vector<StatsLine> ReadStats(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    EXPECT_EQ(line, "frame,iteration_seconds,dt");
    std::vector<StatsLine> lines;
    while (std::getline(in, line)) {
        std::replace(line.begin(), line.end(), ',', ' ');
        std::istringstream fields(line);
        unsigned long long frame = 0;
        StatsLine s{};
        fields >> frame >> s.iteration >> s.dt;
        EXPECT_EQ(frame, lines.size() + 2) << "lines start at the second frame, the first whole iteration";
        lines.push_back(s);
    }
    return lines;
}

}  // namespace

TEST(EngineRun, PacesEachIterationOnceAndTicksWithItsMeasuredLength)
{
    TempFolder folder = EmptyRunFolder("run-stats");
    std::filesystem::path stats = folder.Path() / "stats.csv";
    ASSERT_EQ(RunEngine(folder.Path(), {"ORVAX_EXIT_AFTER_FRAMES=120", "ORVAX_FRAME_STATS=" + stats.string()}), 0);

    std::vector<StatsLine> lines = ReadStats(stats);
    ASSERT_EQ(lines.size(), 119u);
    // dt is measured after pacing, so no frame is shorter than a sixtieth.
    for (const StatsLine& s : lines)
        EXPECT_GE(s.dt, 1.0 / 60.0 - 1e-6);
    // The statistics time the same spans with their own clock readings, taken a moment later: a late
    // reading lengthens one line and shortens the next, so the sums agree however loaded the machine is.
    // Two pacing points per iteration would make every iteration twice its dt.
    double dtSum = 0.0, iterationSum = 0.0;
    for (const StatsLine& s : lines) {
        dtSum += s.dt;
        iterationSum += s.iteration;
    }
    EXPECT_NEAR(dtSum, iterationSum, 0.01) << "dt is the measured iteration";
}

TEST(EngineRun, CaptureWritesTheLastFrameAsAnUprightPng)
{
    TempFolder folder = EmptyRunFolder("run-capture");
    folder.Write("Nothing/Here.oproject", R"({"GameLevel": 5})");  // sized window, no level
    std::filesystem::create_directories(folder.Path() / "Nothing" / "Content");
    std::filesystem::path png = folder.Path() / "last.png";
    ASSERT_EQ(RunEngine(folder.Path(), {"ORVAX_EXIT_AFTER_FRAMES=3", "ORVAX_CAPTURE=" + png.string()}), 0);

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(png.string().c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << "no PNG at " << png;
    EXPECT_EQ(width, 1792);
    EXPECT_EQ(height, 1008);
    // An empty world shows nothing but the clear colour: every pixel equals the first.
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::size_t(width) * std::size_t(height); ++i)
        differing += !std::equal(pixels, pixels + 4, pixels + i * 4);
    EXPECT_EQ(differing, 0u);
    stbi_image_free(pixels);
}
