#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "Platform/ExecutablePath.h"
#include "Scene/SceneTestSupport.h"
#include "Support/RunProgram.h"

// The engine copied into a folder of its own has no Source.so beside it. Run from the build's folder (its
// content and the sample project), it must still start, run its frames and end normally, saying in the
// log that it runs without the game module.
TEST(EngineWithoutModule, StartsRunsAndEndsNormally)
{
    const std::filesystem::path dir = SceneTest::FreshDirectory("engine-only");
    const std::filesystem::path engine = dir / "Engine";
    const std::string bin = Orvax::Platform::ExecutableDirectory();
    std::filesystem::copy_file(bin + "/Engine", engine);
    std::filesystem::permissions(engine, std::filesystem::perms::owner_all);
    const std::string log = (dir / "run.log").string();

    EXPECT_EQ(OrvaxTest::RunProgram(engine.string(), bin, {"ORVAX_EXIT_AFTER_FRAMES=5", "ORVAX_LOG=" + log}), 0);
    const std::string text = SceneTest::ReadFile(log);
    EXPECT_NE(text.find("No game module " + (dir / "Source.so").string()), std::string::npos) << text;
}
