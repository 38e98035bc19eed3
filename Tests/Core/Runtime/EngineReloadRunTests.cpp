// The real engine, running a copy of itself in a folder of its own with the reload probe as its game module,
// while the test rebuilds the module under it. Everything is judged from the engine's log, waited on line
// by line with generous limits, so a slow machine only makes the test slower.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include <stb_image_write.h>

#include "Support/RunProgram.h"
#include "Support/SceneTestSupport.h"
#include "Support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

const fs::path kBin = ORVAX_BIN_DIR;
constexpr std::chrono::seconds kPatience{120};

// A walker beside a sprite in one space, and in another a second walker on a static body with a collider
// and a looping sound.
const char* kLevel = R"({"Spaces": [
    {"Name": "Main", "GameObjects": [
        {"Positionx": 3, "Positiony": 4, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
         "Name": "Walker", "Components": [{"Name": "Reload Walker", "Label": "a"},
                                          {"Name": "Renderable", "texture": "Textures\\Cloud.png"}]}]},
    {"Name": "Second", "GameObjects": [
        {"Positionx": -5, "Positiony": 2, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,
         "Name": "Sitter", "Components": [{"Name": "Reload Walker", "Label": "b"},
                                          {"Name": "RigidBody", "Drag": 1.0, "InvMass": 0.0, "IsStatic": true},
                                          {"Name": "Collider", "Debug": false, "Shape": 1,
                                           "Scale": {"x": 0.0, "y": 0.0},
                                           "Transform": {"Position": {"x": 0.0, "y": 0.0}, "Rotation": 0.0}},
                                          {"Name": "Sound Emitter", "file": "Sounds\\Fire.mp3", "Loop": true}]}]}]})";

// The engine copied beside the first build of the probe as its Source.so, with a one-level project.
OrvaxTest::TempFolder ReloadRunFolder()
{
    OrvaxTest::TempFolder folder("engine-reload");
    const fs::path& dir = folder.Path();
    fs::copy_file(kBin / "Engine", dir / "Engine");
    fs::copy_file(kBin / "ReloadProbeFirst.so", dir / "Source.so");
    fs::create_directory(dir / "temp");
    fs::create_directory_symlink(kBin / "Content", dir / "Content");
    folder.Write("Config/launch.ini", R"({"Startup Project": "Walk\\Walk.oproject"})");
    folder.Write("Walk/Walk.oproject", R"({"GameLevel": "Levels\\Walk.olevel"})");
    folder.Write("Walk/Content/LoadingScreen.olevel", R"({"Spaces": [{"Name": "Loading", "GameObjects": null}]})");
    folder.Write("Walk/Content/Levels/Walk.olevel", kLevel);
    const fs::path sounds = kBin / "Projects/Demo/Content/Sounds";
    folder.Write("Walk/Content/Sounds/Fire.mp3", OrvaxTest::ReadFile((sounds / "Fire.mp3").string()));
    folder.Write("Walk/Content/Sounds/Fire.mp3.meta", OrvaxTest::ReadFile((sounds / "Fire.mp3.meta").string()));
    // An image for the loading screen to decode, after which the level loads for real.
    const unsigned char white[2 * 2 * 4] = {255, 255, 255, 255, 255, 255, 255, 255,
                                            255, 255, 255, 255, 255, 255, 255, 255};
    fs::create_directories(dir / "Walk/Content/Textures");
    stbi_write_png((dir / "Walk/Content/Textures/Cloud.png").c_str(), 2, 2, 4, white, 2 * 4);
    return folder;
}

// Puts a build of the probe in place of Source.so as a linker does: a new file under the old name.
void Rebuild(const fs::path& dir, const std::string& build)
{
    fs::copy_file(kBin / (build + ".so"), dir / "Source.so.new");
    fs::rename(dir / "Source.so.new", dir / "Source.so");
}

// Whether a log line reads as pattern does, where one '*' stands for any text.
bool Matches(std::string_view line, std::string_view pattern)
{
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos)
        return line == pattern;
    const std::string_view head = pattern.substr(0, star), tail = pattern.substr(star + 1);
    return line.size() >= head.size() + tail.size() && line.starts_with(head) && line.ends_with(tail);
}

// The engine's log file, read as it grows.
class LogFile {
public:
    explicit LogFile(fs::path path) : mPath(std::move(path)) {}

    /// Waits for a line matching pattern that starts at or after from; answers where it starts (npos when
    /// none came in time) and keeps the line in match.
    std::size_t WaitFor(const std::string& pattern, std::size_t from = 0)
    {
        const auto deadline = std::chrono::steady_clock::now() + kPatience;
        do {
            mText = OrvaxTest::ReadFile(mPath.string());
            for (std::size_t at = from, end = 0; (end = mText.find('\n', at)) != std::string::npos; at = end + 1) {
                if (Matches(std::string_view(mText).substr(at, end - at), pattern)) {
                    match = mText.substr(at, end - at);
                    return at;
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        } while (std::chrono::steady_clock::now() < deadline);
        return std::string::npos;
    }

    /// The last line matching pattern that starts before end, or empty.
    std::string LastBefore(const std::string& pattern, std::size_t end) const
    {
        std::string last;
        for (std::size_t at = 0, next = 0; at < end && (next = mText.find('\n', at)) != std::string::npos;
             at = next + 1)
            if (Matches(std::string_view(mText).substr(at, next - at), pattern))
                last = mText.substr(at, next - at);
        return last;
    }

    const std::string& Text() const { return mText; }

    std::string match;

private:
    fs::path mPath;
    std::string mText;
};

// What a probe says about itself after the colon: ticks, position and component count.
std::string StateIn(const std::string& line) { return line.substr(line.find(':') + 1); }

}  // namespace

// The game runs on the first build; the second replaces it while it runs and every object comes back where
// it was with its keys, now ticked by the second build's code; a build that cannot load is refused and the
// second build runs on. The engine ends normally at the end.
TEST(EngineReload, ARebuiltModuleTakesOverInPlaceAndABrokenOneIsRefused)
{
    const OrvaxTest::TempFolder folder = ReloadRunFolder();
    const fs::path& dir = folder.Path();
    LogFile log(dir / "run.log");
    OrvaxTest::RunningProgram engine((dir / "Engine").string(), dir, {"ORVAX_LOG=" + (dir / "run.log").string()});
    ASSERT_TRUE(engine.Started());

    ASSERT_NE(log.WaitFor("probe a tick * in build 1"), std::string::npos) << log.Text();
    ASSERT_NE(log.WaitFor("probe b tick * in build 1"), std::string::npos) << log.Text();

    Rebuild(dir, "ReloadProbeSecond");
    const std::size_t reloaded = log.WaitFor("Reloaded the game module *");
    ASSERT_NE(reloaded, std::string::npos) << log.Text();
    EXPECT_NE(log.match.find("2 objects in 2 spaces are back"), std::string::npos) << log.match;
    for (const std::string label : {"a", "b"}) {
        const std::size_t began = log.WaitFor("probe " + label + " began in build 2: *", reloaded);
        ASSERT_NE(began, std::string::npos) << log.Text();
        const std::string saved = log.LastBefore("probe " + label + " saved: *", reloaded);
        ASSERT_FALSE(saved.empty()) << log.Text();
        EXPECT_EQ(StateIn(log.match), StateIn(saved)) << "kept its position, its ticks and its components";
        EXPECT_NE(log.WaitFor("probe " + label + " tick * in build 2", began), std::string::npos);
    }

    Rebuild(dir, "ReloadProbeUnresolved");
    const std::size_t refused = log.WaitFor("The rebuilt game module * The game runs on with the module it had.");
    ASSERT_NE(refused, std::string::npos) << log.Text();
    EXPECT_NE(log.match.find("undefined symbol: ReloadProbeNoSuchFunction"), std::string::npos) << log.match;
    EXPECT_NE(log.WaitFor("probe a tick * in build 2", refused), std::string::npos) << "the second build runs on";

    EXPECT_EQ(engine.Stop(), 0) << log.Text();
}
