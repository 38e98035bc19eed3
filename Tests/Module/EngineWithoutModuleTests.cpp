#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "Platform/ExecutablePath.h"
#include "Scene/SceneTestSupport.h"
#include "Support/RunProgram.h"

namespace {

void Write(const std::filesystem::path& file, const std::string& text)
{
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

// A run folder whose project's level names the sample module's "Spinner" beside an engine component.
std::filesystem::path WheelProject(const std::string& tag)
{
    const std::filesystem::path dir = SceneTest::FreshDirectory(tag);
    std::filesystem::create_directory_symlink(Orvax::Platform::ExecutableDirectory() + "/Content", dir / "Content");
    Write(dir / "Config/launch.ini", R"({"Startup Project": "Wheel\\Wheel.oproject"})");
    Write(dir / "Wheel/Wheel.oproject", R"({"GameLevel": "Levels\\Wheel.olevel"})");
    Write(dir / "Wheel/Content/LoadingScreen.olevel", R"({"Spaces": [{"Name": "Loading", "GameObjects": null}]})");
    Write(dir / "Wheel/Content/Levels/Wheel.olevel", R"({"Spaces": [{"Name": "Main", "GameObjects": [
        {"Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
         "Name": "Wheel", "Components": [{"Name": "Spinner", "Speed": 2}, {"Name": "Sound Emitter", "file": ""}]}]}]})");
    return dir;
}

// Runs engine in dir for a few frames; answers its exit status and leaves its log in log.
int RunFrames(const std::string& engine, const std::filesystem::path& dir, std::string& log)
{
    const std::string logFile = (dir / "run.log").string();
    const int status = OrvaxTest::RunProgram(engine, dir, {"ORVAX_EXIT_AFTER_FRAMES=8", "ORVAX_LOG=" + logFile});
    log = SceneTest::ReadFile(logFile);
    return status;
}

}  // namespace

// The engine copied into a folder of its own has no Source.so beside it: it still starts, runs the level
// and ends normally; the level's module component is reported by name and the rest of the object loads.
TEST(EngineWithoutModule, RunsTheLevelReportingTheModulesComponentByName)
{
    const std::filesystem::path dir = WheelProject("engine-only");
    const std::filesystem::path engine = dir / "Engine";
    std::filesystem::copy_file(Orvax::Platform::ExecutableDirectory() + "/Engine", engine);
    std::filesystem::permissions(engine, std::filesystem::perms::owner_all);

    std::string log;
    EXPECT_EQ(RunFrames(engine.string(), dir, log), 0);
    EXPECT_NE(log.find("No game module " + (dir / "Source.so").string()), std::string::npos) << log;
    EXPECT_NE(log.find("No such componentSpinner\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("No such componentSound Emitter"), std::string::npos) << log;
    EXPECT_EQ(log.find("json.exception"), std::string::npos) << log;
}

// The same level beside Source.so: the module's creator serves the engine's level reading.
TEST(EngineWithoutModule, WithTheModuleTheSameLevelLoadsWhole)
{
    const std::filesystem::path dir = WheelProject("engine-with-module");
    std::string log;
    EXPECT_EQ(RunFrames(Orvax::Platform::ExecutableDirectory() + "/Engine", dir, log), 0);
    EXPECT_EQ(log.find("No game module"), std::string::npos) << log;
    EXPECT_EQ(log.find("No such component"), std::string::npos) << log;
}
