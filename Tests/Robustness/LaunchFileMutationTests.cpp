// Every mutant of the launch file and of the project file it names, read as the engine reads them at start.
#include <gtest/gtest.h>

#include <filesystem>

#include "Core/Runtime/LevelManager.h"
#include "Core/Runtime/SystemManager.h"
#include "Support/LogWatch.h"
#include "Support/MutationSweep.h"

using namespace Orvax;

namespace {

class LaunchFileMutants : public OrvaxTest::MutationSweep {
protected:
    void SetUp() override
    {
        MutationSweep::SetUp();
        launch = OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Config/launch.ini"));
        projectFile = OrvaxTest::ReadBytes(OrvaxTest::SourceFile("Projects/Demo/Demo.oproject"));
        std::filesystem::create_directories(project.Path() / "Projects/Demo/Content");
    }

    // The level the launch asks for, read from the scratch directory as the engine's working directory.
    std::string Launch(const std::string& launchText, const std::string& projectText)
    {
        project.Write("Config/launch.ini", launchText);
        project.Write("Projects/Demo/Demo.oproject", projectText);
        std::filesystem::current_path(project.Path());
        LevelManager::GetInstance().TransitionToLevel("");
        System::SystemManager::GetInstance().ReadLaunchFile();
        std::filesystem::current_path(project.Path());  // a good launch moves into the project's content
        return LevelManager::GetInstance().GetRequestedLevel();
    }

    std::string launch, projectFile;
};

TEST_F(LaunchFileMutants, LaunchAndProjectFiles)
{
    OrvaxTest::LogWatch quiet;
    const std::string level = Launch(launch, projectFile);
    ASSERT_EQ(level, "Levels\\Demo.olevel");
    for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(launch)) {
        SCOPED_TRACE("launch file: " + mutant.what);
        EXPECT_NO_THROW(Launch(mutant.bytes, projectFile));
        ASSERT_EQ(Launch(launch, projectFile), level);
    }
    for (const OrvaxTest::Mutant& mutant : OrvaxTest::JsonMutants(projectFile)) {
        SCOPED_TRACE("project file: " + mutant.what);
        EXPECT_NO_THROW(Launch(launch, mutant.bytes));
        ASSERT_EQ(Launch(launch, projectFile), level);
    }
}

}  // namespace
