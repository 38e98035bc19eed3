// The Engine executable on real projects: the sample project shows its level, and unusable level files
// leave it running with an empty world.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <sstream>
#include <vector>

#include "Support/PngImage.h"
#include "Support/RunProgram.h"
#include "Support/TempFolder.h"

namespace {

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int RunEngine(const std::filesystem::path& folder, const std::vector<std::string>& variables)
{
    return OrvaxTest::RunProgram(std::string(ORVAX_BIN_DIR) + "/Engine", folder, variables);
}

}  // namespace

TEST(EngineLevelRun, MalformedLevelAndMissingLoadingScreenKeepTheEngineRunning)
{
    OrvaxTest::TempFolder dir;
    std::filesystem::create_directory_symlink(std::filesystem::path(ORVAX_BIN_DIR) / "Content", dir.File("Content"));
    dir.Write("Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
    dir.Write("Game/Game.oproject", R"({"GameLevel": "Broken.olevel"})");
    dir.Write("Game/Content/Broken.olevel", R"({"Spaces": [ {"Name": "Half", "GameObjects": [ {"Na)");
    const std::string log = dir.File("engine.log");
    ASSERT_EQ(RunEngine(dir.Path(), {"ORVAX_HEADLESS=1", "ORVAX_EXIT_AFTER_FRAMES=30", "ORVAX_LOG=" + log}), 0);
    const std::string text = ReadText(log);
    EXPECT_NE(text.find("Cannot Load Level"), std::string::npos) << text;
    EXPECT_NE(text.find("Broken.olevel"), std::string::npos) << text;
    EXPECT_NE(text.find("parse error"), std::string::npos) << text;
}

namespace {

using Capture = OrvaxTest::PngImage;

// Runs the sample project (the build's own launch file) for some frames and reads the last one.
Capture RunDemo(int frames, std::string& log)
{
    OrvaxTest::TempFolder out;
    const std::string image = out.File("frame.png");
    const std::string logFile = out.File("engine.log");
    EXPECT_EQ(RunEngine(ORVAX_BIN_DIR, {"ORVAX_HEADLESS=1", "ORVAX_EXIT_AFTER_FRAMES=" + std::to_string(frames),
                                        "ORVAX_CAPTURE=" + image, "ORVAX_LOG=" + logFile}),
              0);
    log = ReadText(logFile);
    return OrvaxTest::LoadPng(image);
}

void ExpectNear(std::array<int, 3> pixel, std::array<int, 3> expected, const char* where)
{
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(pixel[c], expected[c], 24) << where << " channel " << c;
}

}  // namespace

TEST(EngineLevelRun, SampleProjectShowsTheLoadingScreenThenItsLevel)
{
    std::string log;
    const Capture loading = RunDemo(4, log);
    ASSERT_EQ(loading.width, 1792);
    ASSERT_EQ(loading.height, 1008);
    // The loading screen covers the view: dark backdrop, white letters in the middle band.
    const std::array<int, 3> corner = loading.At(40, 40);
    EXPECT_LT(corner[0], 60);
    EXPECT_LT(corner[2], 90);

    const Capture level = RunDemo(150, log);
    ASSERT_EQ(level.width, 1792);
    // One world unit is 1.12 pixels (zoom 100, 1600 units across 1792 pixels), origin at the centre.
    auto pixelOf = [&](float x, float y) { return level.At(int(896 + x * 1.12f), int(504 - y * 1.12f)); };
    ExpectNear(pixelOf(-790.0f, 440.0f), {70, 130, 220}, "sky at the top");
    ExpectNear(pixelOf(-790.0f, -300.0f), {110, 72, 42}, "soil at the bottom");
    ExpectNear(pixelOf(-300.0f, -122.0f), {210, 50, 50}, "the hero's shirt");
    ExpectNear(pixelOf(-300.0f, -50.0f), {250, 210, 170}, "the hero's face, above the shirt");
    EXPECT_EQ(log.find("Cannot Load Level"), std::string::npos) << log;
    EXPECT_EQ(log.find("No such component"), std::string::npos) << log;
}
