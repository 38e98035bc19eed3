// The Engine executable on real projects: the sample project shows its level, and unusable level files
// leave it running with an empty world.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "../Assets/AssetTestFiles.h"
#include "Support/RunProgram.h"

namespace {

// A file that cannot be opened gives an empty string, so a missing log fails the checks on its
// text instead of stopping here.
std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs the built engine with the given folder and waits for its exit status. The variables are
// written as NAME=value.
int RunEngine(const std::filesystem::path& folder, const std::vector<std::string>& variables)
{
    return OrvaxTest::RunProgram(std::string(ORVAX_BIN_DIR) + "/Engine", folder, variables);
}

}  // namespace

TEST(EngineLevelRun, MalformedLevelAndMissingLoadingScreenKeepTheEngineRunning)
{
    OrvaxTest::ScratchDir dir;
    // The link lets the engine find its own content from the scratch folder without copying it.
    std::filesystem::create_directory_symlink(std::filesystem::path(ORVAX_BIN_DIR) / "Content", dir.File("Content"));
    dir.Write("Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
    dir.Write("Game/Game.oproject", R"({"GameLevel": "Broken.olevel"})");
    // The JSON breaks off in the middle of a key, and no loading screen is written beside it, so
    // both loads fail in one run.
    dir.Write("Game/Content/Broken.olevel", R"({"Spaces": [ {"Name": "Half", "GameObjects": [ {"Na)");
    const std::string log = dir.File("engine.log");
    // Status 0 after 30 frames shows that the engine went on past the failure and ended normally.
    ASSERT_EQ(RunEngine(dir.Path(), {"ORVAX_HEADLESS=1", "ORVAX_EXIT_AFTER_FRAMES=30", "ORVAX_LOG=" + log}), 0);
    const std::string text = ReadText(log);
    EXPECT_NE(text.find("Cannot Load Level"), std::string::npos) << text;
    EXPECT_NE(text.find("Broken.olevel"), std::string::npos) << text;
    EXPECT_NE(text.find("parse error"), std::string::npos) << text;
}
