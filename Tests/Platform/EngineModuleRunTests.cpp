#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_write.h>

#include "Platform/ExecutablePath.h"
#include "Support/LogWatch.h"
#include "Support/RunProgram.h"
#include "Support/SceneTestSupport.h"
#include "Support/TempFolder.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A run folder with a one-level project: one object carrying the given components (JSON array text) plus
// a sprite, whose image makes the level load for real once the loading screen has decoded it.
OrvaxTest::TempFolder OneObjectProject(const std::string& tag, std::string components)
{
    components.insert(components.size() - 1, R"(, {"Name": "Renderable", "texture": "Textures\\Cloud.png"})");
    const std::string bin = Orvax::Platform::ExecutableDirectory();
    OrvaxTest::TempFolder folder(tag);
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directory_symlink(bin + "/Content", dir / "Content");
    Write(dir / "Config/launch.ini", R"({"Startup Project": "Wheel\\Wheel.oproject"})");
    Write(dir / "Wheel/Wheel.oproject", R"({"GameLevel": "Levels\\Wheel.olevel"})");
    Write(dir / "Wheel/Content/LoadingScreen.olevel", R"({"Spaces": [{"Name": "Loading", "GameObjects": null}]})");
    std::filesystem::create_directories(dir / "Wheel/Content/Textures");
    const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    stbi_write_png((dir / "Wheel/Content/Textures/Cloud.png").c_str(), 2, 2, 4, white, 2 * 4);
    Write(dir / "Wheel/Content/Levels/Wheel.olevel", R"({"Spaces": [{"Name": "Main", "GameObjects": [
        {"Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
         "Name": "Wheel", "Components": )" + components + R"(}]}]})");
    return folder;
}

// The sample module's Spinner beside two engine components.
OrvaxTest::TempFolder WheelProject(const std::string& tag)
{
    return OneObjectProject(tag, R"([{"Name": "Spinner", "Speed": 2}, {"Name": "Sound Emitter", "file": ""}])");
}

// Runs engine in dir for a few frames; answers its exit status and leaves its log in log.
int RunFrames(const std::string& engine, const std::filesystem::path& dir, std::string& log,
              const std::vector<std::string>& more = {})
{
    const std::string logFile = (dir / "run.log").string();
    std::vector<std::string> variables = {"ORVAX_EXIT_AFTER_FRAMES=20", "ORVAX_LOG=" + logFile};
    variables.insert(variables.end(), more.begin(), more.end());
    const int status = OrvaxTest::RunProgram(engine, dir, variables);
    log = OrvaxTest::ReadFile(logFile);
    return status;
}

}  // namespace

// The engine copied into a folder of its own has no Source.so beside it: it still starts, runs the level
// and ends normally; the level's module component is reported by name and the rest of the object loads.
TEST(EngineWithoutModule, RunsTheLevelReportingTheModulesComponentByName)
{
    const OrvaxTest::TempFolder project = WheelProject("engine-only");
    const std::filesystem::path& dir = project.Path();
    const std::filesystem::path engine = dir / "Engine";
    std::filesystem::copy_file(Orvax::Platform::ExecutableDirectory() + "/Engine", engine);
    std::filesystem::permissions(engine, std::filesystem::perms::owner_all);

    std::string log;
    OrvaxTest::LogWatch said;  // the engine's standard error is the test's
    EXPECT_EQ(RunFrames(engine.string(), dir, log, {"ORVAX_HEADLESS=1"}), 0);
    const std::string standardError = said.Take();
    EXPECT_NE(standardError.find(R"(The level was read with problems: Levels\Wheel.olevel: space "Main", object 0 )"
                                 R"("Wheel", component "Spinner": No such componentSpinner (kept as written))"),
              std::string::npos)
        << standardError;
    EXPECT_NE(log.find("No game module " + (dir / "Source.so").string()), std::string::npos) << log;
    EXPECT_NE(log.find("component \"Spinner\": No such componentSpinner (kept as written)\n"), std::string::npos)
        << log;
    EXPECT_EQ(log.find("No such componentSound Emitter"), std::string::npos) << log;
    EXPECT_EQ(log.find("json.exception"), std::string::npos) << log;
}

// The same level beside Source.so: the module's creator serves the engine's level reading.
TEST(EngineWithModule, TheSameLevelLoadsWhole)
{
    const OrvaxTest::TempFolder project = WheelProject("engine-with-module");
    const std::filesystem::path& dir = project.Path();
    std::string log;
    EXPECT_EQ(RunFrames(Orvax::Platform::ExecutableDirectory() + "/Engine", dir, log), 0);
    EXPECT_EQ(log.find("No game module"), std::string::npos) << log;
    EXPECT_EQ(log.find("No such component"), std::string::npos) << log;
}

// The sample module's editor overlay draws its panel over the rendered frame: in the captured last frame
// the panel's title bar has the GUI's blue and its body the GUI's dark grey, while the far corner of the
// window shows neither.
TEST(EngineWithModule, TheEditorOverlayDrawsOverTheFrame)
{
    const OrvaxTest::TempFolder project = OneObjectProject("engine-overlay", R"([{"Name": "Editor Overlay"}])");
    const std::filesystem::path& dir = project.Path();
    const std::string capture = (dir / "frame.png").string();
    std::string log;
    ASSERT_EQ(RunFrames(Orvax::Platform::ExecutableDirectory() + "/Engine", dir, log, {"ORVAX_CAPTURE=" + capture}), 0)
        << log;

    int width = 0, height = 0, channels = 0;
    unsigned char* pixels = stbi_load(capture.c_str(), &width, &height, &channels, 4);
    ASSERT_NE(pixels, nullptr) << log;
    struct Rgb {
        int r, g, b;
    };
    const auto at = [&](int x, int y) {
        const unsigned char* p = pixels + 4 * (y * width + x);
        return Rgb{p[0], p[1], p[2]};
    };
    const auto isTitleBlue = [](Rgb c) { return c.b > c.r + 40 && c.b > 80; };
    const auto isPanelGrey = [](Rgb c) { return c.r < 60 && std::abs(c.r - c.b) < 8 && std::abs(c.g - c.b) < 8; };

    const Rgb title = at(200, 25), body = at(150, 300), corner = at(width - 100, height - 100);
    EXPECT_TRUE(isTitleBlue(title)) << title.r << "," << title.g << "," << title.b;
    EXPECT_TRUE(isPanelGrey(body)) << body.r << "," << body.g << "," << body.b;
    EXPECT_FALSE(isTitleBlue(corner));
    EXPECT_TRUE(body.r != corner.r || body.g != corner.g || body.b != corner.b);
    stbi_image_free(pixels);
}
