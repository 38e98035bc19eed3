/*
 * Runs the system manager's main loop and its reading of the launch file against the real
 * singletons. In the loop test a component pushes an SDL quit event and then removes itself, which
 * shows how much of an iteration still runs after a close request. The launch tests build project
 * folders in a scratch directory and make it the working directory, because Config/launch.ini is
 * looked up from there. Their results are read from the window's stored size, the requested level,
 * stderr and the console log.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include <SDL2/SDL.h>

#include "Core/Foundation/ConsoleD.h"
#include "Core/FrameController.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/Runtime/SystemManager.h"
#include "Core/Space.h"
#include "Platform/Window.h"
#include "Support/Recorder.h"
#include "Support/TempFolder.h"

using namespace Orvax;
using namespace OrvaxTest;
using Orvax::System::SystemManager;
using EngineWindow = Orvax::Platform::Window::Window;

namespace {

/// Records the dt of each Tick; in its first Tick it asks the window to close, in its second it
/// requests its own removal.
class ClosingComponent : public RecordingComponent {
public:
    using RecordingComponent::RecordingComponent;
    void Tick(float dt) override
    {
        RecordingComponent::Tick(dt);
        dts.push_back(dt);
        if (dts.size() == 1) {
            // SDL copies a pushed event into its queue, so a local variable is enough.
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        } else {
            // Removal is deferred, so this object stays valid for the rest of the Tick and for the
            // LateTick of the same iteration.
            GetParent()->RemoveComp(this);
        }
    }
    std::vector<float> dts;
};

}  // namespace

TEST(SystemManager, CloseRequestEndsTheLoopAfterTheWholeIteration)
{
    SystemManager& system = SystemManager::GetInstance();
    system.Initialize();
    ASSERT_TRUE(EngineWindow::GetInstance().Exists());
    // With dilation 0.5 the first step is 0.5 / 60, about 0.0083 s.
    Graphics::Frames::FrameController::GetInstance().SetGlobalDilation(0.5f);
    TempFolder empty("close");  // no launch file here: the loop runs on the world as it is
    std::filesystem::current_path(empty.Path());

    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("obj");
    auto* closer = new ClosingComponent(journal, "closer");
    obj->AddComp(closer);
    std::vector<float> dts;
    // The component is deleted inside the loop, so its recorded steps are copied out while Destroy
    // runs; reading closer after Update would touch freed memory.
    closer->onDestroy = [&] { dts = closer->dts; };
    // Blocks until the loop has ended, so everything below looks at the final state.
    system.Update();

    // Iteration 1 ticks and asks to close; iteration 2 sees the request, still ticks, late-ticks and
    // carries out its removals before the loop ends.
    EXPECT_FALSE(EngineWindow::GetInstance().Exists());
    EXPECT_EQ(CountOf(journal, "closer.Tick"), 2u);
    EXPECT_EQ(CountOf(journal, "closer.LateTick"), 2u);
    EXPECT_EQ(CountOf(journal, "closer.Destroy"), 1u);
    EXPECT_EQ(CountOf(journal, "closer.deleted"), 1u);
    EXPECT_EQ(obj->GetComponentCount(), 0u);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.5f / 60.0f) << "the first frame ticks with dilation x 1/60 s";
    EXPECT_TRUE(system.GetIsPlaying());
    // Clearing the flag has no effect here: it still reads true afterwards.
    system.SetIsPlaying(false);
    EXPECT_TRUE(system.GetIsPlaying());
}

TEST(SystemManager, LaunchFileProblemsAreNamedAndLeaveAnEmptyWorld)
{
    struct Case {
        const char* launch;
        const char* project;
        const char* expected;  // the start of the stderr line
        bool sized;            // a readable project sizes the window before its level is looked up
    };
    const Case cases[] = {
        {"{ not json", nullptr, "Config/launch.ini: not valid JSON", false},
        {"{}", nullptr, "Config/launch.ini: no \"Startup Project\" key", false},
        {R"({"Startup Project": 7})", nullptr, "Config/launch.ini: \"Startup Project\" is not a text", false},
        {R"({"Startup Project": "Game\\Game.oproject"})", "[1, 2", "Game\\Game.oproject: not valid JSON", false},
        {R"({"Startup Project": "Game\\Game.oproject"})", R"({"Name": "x"})",
         "Game\\Game.oproject: no \"GameLevel\" key", true},
        {R"({"Startup Project": "Game\\Game.oproject"})", R"({"GameLevel": ["a"]})",
         "Game\\Game.oproject: \"GameLevel\" is not a text", true},
        {R"({"Startup Project": "Game\\Missing.oproject"})", nullptr,
         "Game\\Missing.oproject: cannot be opened (named by Config/launch.ini in", false},
        {nullptr, nullptr, "Config/launch.ini: cannot be opened (looked in", false},
    };
    // The working directory belongs to the whole process, and each case moves it into a folder
    // that is deleted at the end of the iteration.
    const std::filesystem::path start = std::filesystem::current_path();
    for (const Case& c : cases) {
        TempFolder folder("launch");
        if (c.launch != nullptr)
            folder.Write("Config/launch.ini", c.launch);
        if (c.project != nullptr)
            folder.Write("Game/Game.oproject", c.project);
        // The content folder exists in every case, so its absence cannot be the cause of a
        // message.
        std::filesystem::create_directories(folder.Path() / "Game" / "Content");
        std::filesystem::current_path(folder.Path());

        // The window is a singleton and keeps its size between cases. Without this reset the
        // missing-project case would still read the 1792 x 1008 stored by the case before it.
        EngineWindow::GetInstance().SetSize({0.0f, 0.0f});  // no window is open: only the stored size
        testing::internal::CaptureStderr();
        SystemManager::GetInstance().ReadLaunchFile();
        std::string err = testing::internal::GetCapturedStderr();
        // rfind from position 0 can match only at the very start, which makes this a prefix test.
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << err;
        EXPECT_NE(err.find("empty world"), std::string::npos) << err;
        const auto& log = Console::ConsoleD::GetInstance().GetLog();
        ASSERT_FALSE(log.empty());
        // Equality with the last log entry plus a newline also proves that nothing else was
        // written to stderr.
        EXPECT_EQ(log[log.size() - 1] + "\n", err);
        EXPECT_EQ(LevelManager::GetInstance().GetRequestedLevel(), "") << "no level requested";
        EXPECT_EQ(EngineWindow::GetInstance().GetDimensions(), c.sized ? glm::vec2(1792.0f, 1008.0f) : glm::vec2(0.0f))
            << c.expected;
        // Go back before the TempFolder destructor removes the directory the process is standing
        // in.
        std::filesystem::current_path(start);
    }
}

TEST(SystemManager, AValidLaunchSizesTheWindowEntersTheContentAndRequestsTheLevel)
{
    TempFolder folder("launch-ok");
    folder.Write("Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
    folder.Write("Game/Game.oproject", R"({"GameLevel": "Levels\\First.olevel"})");
    std::filesystem::create_directories(folder.Path() / "Game" / "Content");
    std::filesystem::current_path(folder.Path());
    SystemManager::GetInstance().ReadLaunchFile();
    // The project path with a backslash found the file written as Game/Game.oproject, so
    // separators are translated for opening. The level name is kept exactly as the project spells
    // it.
    EXPECT_EQ(LevelManager::GetInstance().GetRequestedLevel(), "Levels\\First.olevel");
    EXPECT_EQ(EngineWindow::GetInstance().GetDimensions(), glm::vec2(1792.0f, 1008.0f));
    // current_path reports the resolved directory, so the expected path is made canonical in case
    // the temporary directory lies behind a symlink.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(folder.Path() / "Game" / "Content"));
}
