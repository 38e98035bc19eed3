// The real engine started with something missing or wrong: each row sets up a run, then checks what standard
// error says, that the engine keeps running to its frame limit, and what it shows in its last frame. A new
// problem is a new row.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stb_image_write.h>

#include "Support/EngineCopy.h"
#include "Support/PngImage.h"
#include "Support/RunProgram.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;
using OrvaxTest::TempFolder;

constexpr int kFrames = 40;
const fs::path kBin = ORVAX_BIN_DIR;

// A project level: a camera and a red square in the middle of the view.
constexpr const char* kRedSquareLevel = R"({"Spaces": [{"Name": "Main", "GameObjects": [
    {"Name": "Camera", "Movility": 0, "Positionx": 0, "Positiony": 0, "Positionz": 10, "Rotation": 0,
     "Scalex": 1, "Scaley": 1, "Scalez": 1, "Components": [
        {"Name": "Camera", "WorldCamera": true, "CameraZoom": 100, "AspectX": 16, "AspectY": 9}]},
    {"Name": "Square", "Movility": 0, "Positionx": 0, "Positiony": 0, "Positionz": 0, "Rotation": 0,
     "Scalex": 400, "Scaley": 400, "Scalez": 1, "Components": [
        {"Name": "Renderable", "Renderbool": true, "texture": "Textures\\Red.png"}]}]}]})";
constexpr const char* kEmptyLoadingScreen = R"({"Spaces": [{"Name": "Loading", "GameObjects": null}]})";

/// What the last frame shows.
enum class Shows {
    Nothing,    // one colour: an empty world
    RedSquare,  // the project's level
    Something,  // more than one colour: a level of the sample project
};

/// The engine to start and the folder to start it in.
struct Start {
    fs::path engine = kBin / "Engine";
    fs::path folder;
};

struct StartProblem {
    const char* name;
    std::function<Start(const TempFolder&)> prepare;
    std::vector<std::string> standardErrorSays;
    Shows shows;
    std::vector<std::string> saidOnce = {};  // texts that must appear exactly once on standard error
};

void PrintTo(const StartProblem& problem, std::ostream* out) { *out << problem.name; }

/// A run folder beside the engine content, with the launch file naming Game/Game.oproject when one is given.
fs::path RunFolder(const TempFolder& scratch, const char* launch)
{
    const fs::path folder = scratch.Path() / "run";
    fs::create_directories(folder);
    fs::create_directory_symlink(kBin / "Content", folder / "Content");
    if (launch != nullptr)
        scratch.Write("run/Config/launch.ini", launch);
    return folder;
}

/// The project "Game": its project file (when given), loading screen (when wanted) and the red-square level
/// under Levels/Red.olevel.
void WriteProject(const TempFolder& scratch, const char* projectFile, bool withLoadingScreen = true)
{
    if (projectFile != nullptr)
        scratch.Write("run/Game/Game.oproject", projectFile);
    if (withLoadingScreen)
        scratch.Write("run/Game/Content/LoadingScreen.olevel", kEmptyLoadingScreen);
    scratch.Write("run/Game/Content/Levels/Red.olevel", kRedSquareLevel);
    const unsigned char red[4 * 4] = {230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255, 230, 20, 20, 255};
    fs::create_directories(scratch.Path() / "run/Game/Content/Textures");
    stbi_write_png((scratch.Path() / "run/Game/Content/Textures/Red.png").c_str(), 2, 2, 4, red, 2 * 4);
}

constexpr const char* kLaunchGame = R"({"Startup Project": "Game\\Game.oproject"})";
constexpr const char* kRedProject = R"({"GameLevel": "Levels\\Red.olevel"})";

/// A copy of the engine alone in a folder of its own (no launch file, content or module beside it).
fs::path CopiedEngine(const TempFolder& scratch, const std::string& moduleFile = {})
{
    return OrvaxTest::CopyEngineInto(scratch.Path() / "engine", moduleFile);
}

const StartProblem kStartProblems[] = {
    {"MissingModuleSymbol",
     [](const TempFolder& scratch) {
         WriteProject(scratch, kRedProject);
         return Start{CopiedEngine(scratch, ORVAX_UNDEFINED_SYMBOL_MODULE), RunFolder(scratch, kLaunchGame)};
     },
     {"could not be loaded: undefined symbol: Orvax::Platform::NoSuchEngineFunction(int)",
      "running with the engine's components only"},
     Shows::RedSquare},
    {"MissingLaunchFile",
     [](const TempFolder& scratch) {
         const fs::path engine = CopiedEngine(scratch);
         return Start{engine, RunFolder(scratch, nullptr)};
     },
     {"Config/launch.ini: cannot be opened (looked in \"<run>/Config/launch.ini\" and "
      "\"<engine>/Config/launch.ini\"); running with an empty world"},
     Shows::Nothing},
    {"StartedFromAnotherFolder",
     [](const TempFolder& scratch) {
         fs::create_directories(scratch.Path() / "elsewhere");
         return Start{kBin / "Engine", scratch.Path() / "elsewhere"};
     },
     {"No Config/launch.ini in the working directory: running from \"" + kBin.string() + "\" beside the engine"},
     Shows::Something},
    {"MissingProjectFile",
     [](const TempFolder& scratch) {
         WriteProject(scratch, nullptr);
         return Start{kBin / "Engine", RunFolder(scratch, kLaunchGame)};
     },
     {"Game\\Game.oproject: cannot be opened (named by Config/launch.ini in \"<run>\"); running with an empty "
      "world"},
     Shows::Nothing},
    {"MissingLevel",
     [](const TempFolder& scratch) {
         WriteProject(scratch, R"({"GameLevel": "Levels\\Missing.olevel"})");
         return Start{kBin / "Engine", RunFolder(scratch, kLaunchGame)};
     },
     {"[Levels] Cannot load the level \"Levels\\Missing.olevel\": cannot be opened"},
     Shows::Nothing,
     {"Levels\\Missing.olevel", "Cannot Load Level"}},
    {"MissingLoadingScreen",
     [](const TempFolder& scratch) {
         WriteProject(scratch, kRedProject, false);
         return Start{kBin / "Engine", RunFolder(scratch, kLaunchGame)};
     },
     {"[Levels] Cannot load the level \"LoadingScreen.olevel\": cannot be opened"},
     Shows::RedSquare,
     {"LoadingScreen.olevel", "Cannot Load Level"}},
};

std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

/// The text with "<run>" and "<engine>" put for the folders of this start.
std::string InFolders(std::string text, const Start& start)
{
    const std::pair<std::string, std::string> places[] = {{"<run>", start.folder.string()},
                                                          {"<engine>", start.engine.parent_path().string()}};
    for (const auto& [mark, folder] : places)
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark))
            text.replace(at, mark.size(), folder);
    return text;
}

std::size_t FrameLines(const fs::path& stats)
{
    std::ifstream in(stats);
    std::size_t lines = 0;
    for (std::string line; std::getline(in, line);)
        ++lines;
    return lines;
}

class StartProblems : public testing::TestWithParam<StartProblem> {};

TEST_P(StartProblems, AreNamedOnStandardErrorAndTheEngineRunsOn)
{
    const StartProblem& problem = GetParam();
    TempFolder scratch("start-problem");
    const Start start = problem.prepare(scratch);
    // Relative on purpose: they are taken from the folder the engine starts in.
    const OrvaxTest::ProgramRun run =
        OrvaxTest::RunProgramReadingErrors(start.engine.string(), start.folder,
                                           {"ORVAX_EXIT_AFTER_FRAMES=" + std::to_string(kFrames),
                                            "ORVAX_CAPTURE=last.png", "ORVAX_FRAME_STATS=frames.csv"});
    const std::string& said = run.standardError;
    ASSERT_EQ(run.status, 0) << said;
    EXPECT_EQ(FrameLines(start.folder / "frames.csv"), std::size_t(kFrames)) << "a header, then frames 2 to the last";
    for (const std::string& text : problem.standardErrorSays)
        EXPECT_NE(said.find(InFolders(text, start)), std::string::npos) << InFolders(text, start) << "\nin:\n" << said;
    for (const std::string& text : problem.saidOnce)
        EXPECT_EQ(Occurrences(said, text), 1u) << text << "\nin:\n" << said;

    const OrvaxTest::PngImage frame = OrvaxTest::LoadPng((start.folder / "last.png").string());
    ASSERT_GT(frame.width, 0) << said;
    const std::array<int, 3> first = frame.At(0, 0);
    const int likeTheFirst =
        frame.CountPixels([&](int r, int g, int b) { return r == first[0] && g == first[1] && b == first[2]; });
    const bool oneColour = likeTheFirst == frame.width * frame.height;
    switch (problem.shows) {
        case Shows::Nothing:
            EXPECT_TRUE(oneColour) << "an empty world shows only the clear colour";
            break;
        case Shows::Something:
            EXPECT_FALSE(oneColour) << "a level shows more than the clear colour";
            break;
        case Shows::RedSquare: {
            const std::array<int, 3> centre = frame.At(frame.width / 2, frame.height / 2);
            EXPECT_GT(centre[0], 200) << said;
            EXPECT_LT(centre[1], 60) << said;
            break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Engine, StartProblems, testing::ValuesIn(kStartProblems),
                         [](const testing::TestParamInfo<StartProblem>& info) { return info.param.name; });

}  // namespace
