// The Engine executable playing a level's sound emitter: level file, factory, resource import of the MP3,
// BeginPlay, the per-frame audio update on its worker, and what the device wrote.

#include "Audio/AudioTestSupport.h"
#include "Support/RunProgram.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Orvax::Audio {
namespace {
namespace fs = std::filesystem;

void Write(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

std::string LevelWithEmitter(bool loop)
{
    return std::string(R"({"Spaces": [{"Name": "Main Space", "GameObjects": [{
                "Name": "Speaker", "Movility": 0, "Rotation": 0.0,
                "Positionx": 0.0, "Positiony": 0.0, "Positionz": 0.0, "Scalex": 1.0, "Scaley": 1.0, "Scalez": 1.0,
                "Components": [{"Name": "Renderable", "Renderbool": true, "texture": "Textures\\Speaker.png"},
                               {"Name": "Sound Emitter", "file": "Sounds\\tone.mp3", "Loop": )") +
           (loop ? "true" : "false") + "}]}]}]}";
}

// Runs the engine for `frames` frames on a project whose level holds one emitter; answers what it played.
Testing::CapturedAudio RunEngineWithEmitter(Testing::WaveCapture& capture, bool loop, int frames)
{
    const fs::path root = capture.Directory();
    fs::create_directory_symlink(fs::path(ORVAX_BIN_DIR) / "Content", root / "Content");
    Write(root / "Config/launch.ini", R"({"Startup Project": "Game\\Game.oproject"})");
    Write(root / "Game/Game.oproject", R"({"GameLevel": "Speaker.olevel"})");
    Write(root / "Game/Content/LoadingScreen.olevel", R"({"Spaces": []})");
    Write(root / "Game/Content/Speaker.olevel", LevelWithEmitter(loop));
    // The level change ends when the loader has worked off the level's textures, so it needs one.
    fs::create_directories(root / "Game/Content/Textures");
    fs::copy_file(fs::path(ORVAX_BIN_DIR) / "Content/Textures/Default.png", root / "Game/Content/Textures/Speaker.png");
    fs::create_directories(root / "Game/Content/Sounds");
    fs::copy_file(Testing::FixturePath("tone-short.mp3"), root / "Game/Content/Sounds/tone.mp3");
    const std::string log = (root / "engine.log").string();
    EXPECT_EQ(OrvaxTest::RunProgram(
                  std::string(ORVAX_BIN_DIR) + "/Engine", root,
                  {"ORVAX_HEADLESS=1", "ORVAX_EXIT_AFTER_FRAMES=" + std::to_string(frames), "ORVAX_LOG=" + log}),
              0);
    std::ifstream logText(log);
    const std::string text{std::istreambuf_iterator<char>(logText), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.find("sound"), std::string::npos) << text;
    return capture.Read();
}
}  // namespace

TEST(EngineAudioRun, LevelEmitterPlaysItsSoundOnceOrLooping)
{
    for (const bool loop : {false, true}) {
        SCOPED_TRACE(loop ? "looping" : "once");
        Testing::WaveCapture capture;
        const Testing::CapturedAudio played = RunEngineWithEmitter(capture, loop, 90);
        const auto [start, end] = played.LoudStretch();
        ASSERT_GE(start, 0.0) << "the engine played nothing";
        if (loop) {
            EXPECT_GT(end - start, 0.6) << "a looping emitter sounds until the engine stops";
            EXPECT_GT(end, played.Seconds() - 0.1);
        } else {
            EXPECT_NEAR(end - start, 0.25, 0.03);
            EXPECT_LT(played.Rms(end + 0.01, played.Seconds()), 0.001f);
        }
    }
}
}  // namespace Orvax::Audio
