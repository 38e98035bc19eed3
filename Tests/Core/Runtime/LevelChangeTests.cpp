// Level changes through the loading screen with real textures decoded by the background loader.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <random>
#include <thread>

#include "Assets/ResourceManager.h"
#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/BackgroundTextureLoader.h"
#include "Graphics/Texture.h"
#include "Platform/FileSystemPath.h"
#include "Platform/MessageBox.h"
#include "Support/LogWatch.h"
#include "Support/TempFolder.h"
#include "Support/TestGLContext.h"

using namespace Orvax;
using Graphics::Texture;

namespace {

// Fetches the texture its "texture" key names, as a sprite does.
class TextureUser : public Component {
public:
    // Asking for the resource is what makes the walk over a level find the texture, since the path
    // stands only in the component's JSON. in.at throws when the key is missing, and the
    // "component key missing" case below relies on that.
    void FetchComponent(const nlohmann::json& in) override
    {
        path = in.at("texture").get<std::string>();
        Assets::IResource* record = ResourceManager::GetInstance().GetResource(path.c_str());
        // The pointer may name a texture that is still queued and has no image yet, so callers
        // must ask HasImage before counting it as loaded. A null record leaves the pointer null.
        texture = record != nullptr ? static_cast<Texture*>(record->mData) : nullptr;
    }
    std::string path;
    Texture* texture = nullptr;
};

// Builds the JSON of one object in the form the level files use: the full transform, then an array
// holding a single TextureUser component. Tests spoil copies of it by erasing or replacing keys,
// so each key here has to be one the loader reads.
nlohmann::json ObjectUsing(const std::string& name, const std::string& texture)
{
    return {{"Name", name},   {"Positionx", 0}, {"Positiony", 0},
            {"Positionz", 0}, {"Rotation", 0},  {"Scalex", 1},
            {"Scaley", 1},    {"Scalez", 1},    {"Components", {{{"Name", "TextureUser"}, {"texture", texture}}}}};
}

// Drives level manager and loader by hand, one Frame at a time, against a temporary project
// folder. Tests write their levels with WriteLevel, request one, then either step through the
// states or call RunUntilLoaded and inspect the world.
class LevelChange : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(context.Ok()) << "no GL 3.3 context (run under xvfb-run)";
        // Levels name the component by this string, so it has to be registered before the first
        // level loads.
        Factory::RegisterEngineCreator("TextureUser", new Factory::TCreator<TextureUser>());
        Assets::Importers::RegisterEngineImporters(rm);
        rm.Initialize();
        rm.SetProjectPath(dir.Path().string().c_str());
        // The sink holds this fixture's address and keeps the calls in boxes, so the tests can
        // count them and compare their text.
        Platform::SetMessageBoxSink([this](const Platform::MessageBoxCall& call) { boxes.push_back(call); });
        WriteLevel("LoadingScreen.olevel", "Loading", {"Textures\\Loading.png"});
    }
    // The sink must go before the fixture does, or a later message box would write into a
    // destroyed vector.
    void TearDown() override { Platform::SetMessageBoxSink({}); }

    // A level of one space whose objects each use one texture of their own, written with the images.
    std::vector<std::string> WriteLevel(const std::string& file, const std::string& space,
                                        std::vector<std::string> textures)
    {
        // Made an array explicitly: with no textures the loop adds nothing, and "GameObjects" must
        // still be written as [] and not as null.
        nlohmann::json objects = nlohmann::json::array();
        for (std::size_t i = 0; i < textures.size(); ++i) {
            // Only the third byte from the low end grows, by 11 per image: index 0 gives
            // 0x020000FF, index 1 gives 0x020B00FF, index 19 gives 0x02D100FF. Images of one level
            // therefore differ, while the low byte stays 0xFF, as the | 0xFF below keeps it for
            // the second colour.
            const std::uint32_t colour = 0x20000FFu + (std::uint32_t(i) << 16) * 11;
            const std::string image = dir.File(Platform::ToSystemPath(textures[i]));
            std::filesystem::create_directories(std::filesystem::path(image).parent_path());
            OrvaxTest::WriteTwoColourPng(image, 256, 256, colour, ~colour | 0xFF);
            // The object keeps the path with its backslashes, since that spelling is the resource
            // key; only the file on disk uses the system's form.
            objects.push_back(ObjectUsing(space + " " + std::to_string(i), textures[i]));
        }
        dir.Write(Platform::ToSystemPath(file),
                  nlohmann::json{{"Spaces", {{{"Name", space}, {"GameObjects", objects}}}}}.dump());
        return textures;
    }

    // Numbered("Big", 20) gives Textures\Big0.png to Textures\Big19.png. Stems must differ between
    // levels that are meant to share no texture.
    static std::vector<std::string> Numbered(const std::string& stem, int count)
    {
        std::vector<std::string> paths;
        for (int i = 0; i < count; ++i)
            paths.push_back("Textures\\" + stem + std::to_string(i) + ".png");
        return paths;
    }

    // One frame of the main loop as far as level changes go: the level manager first, the loader last.
    void Frame()
    {
        lm.Update();
        // Gives the decoding worker some real time in each frame; without it the frame limits of
        // the loops could run out before a decode ends.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        loader.Step();
    }

    // Runs no frame at all when the requested level is already current. The limit turns a stuck
    // change into a failure instead of a hang. The assertion leaves only this helper, so the
    // calling test carries on after it fails.
    void RunUntilLoaded(int maxFrames = 5000)
    {
        for (int frame = 0; frame < maxFrames && lm.GetCurrentLevel() != lm.GetRequestedLevel(); ++frame)
            Frame();
        ASSERT_EQ(lm.GetCurrentLevel(), lm.GetRequestedLevel()) << "the change never finished";
    }

    std::string FirstSpaceName() const
    {
        Space* space = World::GetInstance().GetSpace(0);
        return space != nullptr ? space->GetName() : std::string("(none)");
    }

    // Counts the textures that have their image, without starting any load itself.
    std::size_t LoadedCount(const std::vector<std::string>& textures)
    {
        std::size_t loaded = 0;
        for (const std::string& path : textures) {
            // GetResource would register and queue a path it does not know yet, so asking it first
            // would change the very thing being counted.
            if (!rm.IsRegistered(path.c_str()))
                continue;
            auto* texture = static_cast<Texture*>(rm.GetResource(path.c_str())->mData);
            // A texture the worker is decoding into is its alone until the upload.
            loaded += texture != nullptr && !loader.IsDecoding(texture) && texture->HasImage();
        }
        return loaded;
    }

    // Every object of the world holds a texture that has its image.
    void ExpectWorldFullyLoaded(const std::string& space, std::size_t objects)
    {
        ASSERT_EQ(World::GetInstance().GetSpaceCount(), 1u);
        EXPECT_EQ(FirstSpaceName(), space);
        Space* level = World::GetInstance().GetSpace(0);
        ASSERT_EQ(level->GetObjectCount(), objects);
        for (std::size_t i = 0; i < objects; ++i) {
            // The cast is unchecked: it holds because ObjectUsing gives each object a TextureUser
            // as its first component.
            auto* user = static_cast<TextureUser*>(level->GetObjectById(i)->GetComponent(0));
            ASSERT_NE(user->texture, nullptr) << user->path;
            EXPECT_TRUE(user->texture->HasImage()) << user->path;
            // The pointer fetched during the load must still be the one the resource manager
            // holds; a texture collected and created anew in between would show up here.
            EXPECT_EQ(user->texture, rm.GetResource(user->path.c_str())->mData) << user->path;
        }
    }

    // Declared first so that it is created before the other members and destroyed after them.
    OrvaxTest::GLContext context;
    OrvaxTest::TempFolder dir;
    ResourceManager& rm = ResourceManager::GetInstance();
    LevelManager& lm = LevelManager::GetInstance();
    BackgroundTextureLoader& loader = BackgroundTextureLoader::GetInstance();
    std::vector<Platform::MessageBoxCall> boxes;
};

}  // namespace

// Counts the images after every frame to show that the loading screen stays up until the last one
// is there, and that no frame uploads two.
TEST_F(LevelChange, LoadingScreenShowsWhileTexturesDecodeOneAFrame)
{
    const auto textures = WriteLevel("Levels\\Big.olevel", "Big", Numbered("Big", 20));
    lm.TransitionToLevel("Levels\\Big.olevel");
    lm.Update();
    EXPECT_EQ(lm.GetState(), LevelManager::WaitingForLoader);
    EXPECT_EQ(FirstSpaceName(), "Loading");
    EXPECT_LE(LoadedCount(textures), 1u) << "only the first texture loads at once";

    std::size_t loaded = LoadedCount(textures);
    int loadingFrames = 0;
    while (lm.GetCurrentLevel() != lm.GetRequestedLevel() && loadingFrames < 5000) {
        Frame();
        const std::size_t now = LoadedCount(textures);
        EXPECT_LE(now, loaded + 1) << "at most one upload per frame";
        loaded = now;
        // The frame in which the level arrives is not counted as a loading frame, and the world
        // has already changed by then.
        if (lm.GetCurrentLevel() != lm.GetRequestedLevel()) {
            EXPECT_EQ(FirstSpaceName(), "Loading");
            ++loadingFrames;
        }
    }
    // Of 20 textures one may load at once, which leaves 19 for the queue. The manager updates
    // before the loader steps, so the level can follow an upload in the next frame at the
    // earliest, and all 19 upload frames are counted.
    EXPECT_GE(loadingFrames, 19) << "each queued texture takes at least a frame of its own";
    ExpectWorldFullyLoaded("Big", 20);
    EXPECT_EQ(LoadedCount(textures), 20u);
    EXPECT_TRUE(boxes.empty());

    const std::size_t keys = rm.GetResourceCount();
    lm.TransitionToLevel("Levels\\Big.olevel");  // already current: nothing happens
    lm.Update();
    lm.Update();
    EXPECT_EQ(rm.GetResourceCount(), keys);
}

// Alternates between two levels with hardly any time to load, so that textures are dropped while
// the worker may be writing to one, then checks that the last request wins and nothing of the
// other level remains.
TEST_F(LevelChange, ChangesRequestedWhileLoadingAreSafe)
{
    const auto a = WriteLevel("Levels\\A.olevel", "A", Numbered("A", 20));
    const auto b = WriteLevel("Levels\\B.olevel", "B", Numbered("B", 20));
    // The fixed seed repeats the same frame counts in every run; how far the worker gets in them
    // still varies.
    std::mt19937 random(7);
    int whileDecoding = 0;  // changes whose collection ran while the worker was decoding
    for (int change = 0; change < 60; ++change) {
        lm.TransitionToLevel(change % 2 == 0 ? "Levels\\A.olevel" : "Levels\\B.olevel");
        // Read straight after the request, with no Step in between, so the state is the one the
        // change met.
        whileDecoding += loader.GetState() == BackgroundTextureLoader::Running;
        // Between 0 and 5 frames. With 0 the next request comes before the level manager has seen
        // this one.
        for (int frames = int(random() % 6); frames > 0; --frames)
            Frame();
    }
    EXPECT_GT(whileDecoding, 0) << "the stress never hit a running decode";
    lm.TransitionToLevel("Levels\\B.olevel");
    RunUntilLoaded();
    ExpectWorldFullyLoaded("B", 20);
    for (const std::string& path : a)
        EXPECT_FALSE(rm.IsRegistered(path.c_str())) << path << " belongs to the level that was left";
    // The level can be complete while entries are still queued, so the rest gets a few frames to
    // drain.
    for (int frame = 0; frame < 50 && loader.GetQueueSize() > 0; ++frame)
        Frame();
    EXPECT_EQ(loader.GetQueueSize(), 0u);
}

// A second request while the loader is still busy with the first must show the loading screen
// again and walk the new level's assets, not wait on the old batch.
TEST_F(LevelChange, ChangeDuringTheLoadingScreenStartsOver)
{
    WriteLevel("Levels\\A.olevel", "A", Numbered("A", 5));
    const auto b = WriteLevel("Levels\\B.olevel", "B", Numbered("B", 5));
    lm.TransitionToLevel("Levels\\A.olevel");
    lm.Update();
    Frame();
    ASSERT_EQ(lm.GetState(), LevelManager::WaitingForLoader);
    lm.TransitionToLevel("Levels\\B.olevel");
    // The request alone resets the state; the walk itself waits for the next Update.
    EXPECT_EQ(lm.GetState(), LevelManager::ThroughLoadingScreen);
    lm.Update();
    EXPECT_EQ(FirstSpaceName(), "Loading");
    for (const std::string& path : b)
        EXPECT_TRUE(rm.IsRegistered(path.c_str())) << "the new target's assets are walked: " << path;
    RunUntilLoaded();
    ExpectWorldFullyLoaded("B", 5);
}

TEST_F(LevelChange, MissingLoadingScreenShowsTheBoxOnceThenTheLevel)
{
    // SetUp wrote this file, so it has to be taken away before the first change asks for it.
    std::filesystem::remove(dir.File("LoadingScreen.olevel"));
    WriteLevel("Levels\\A.olevel", "A", Numbered("A", 3));
    lm.TransitionToLevel("Levels\\A.olevel");
    lm.Update();
    EXPECT_EQ(World::GetInstance().GetSpaceCount(), 0u) << "no loading screen: an empty world";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot Load Level");
    EXPECT_EQ(boxes[0].caption, "Check that file is not corrupted and that you selected a proper file");
    RunUntilLoaded();
    ExpectWorldFullyLoaded("A", 3);
    EXPECT_EQ(boxes.size(), 1u);
}

// A level that cannot be used still becomes the current level, which is why RunUntilLoaded ends
// here too; only the world stays empty.
TEST_F(LevelChange, UnusableLevelFilesLeaveAnEmptyWorldAndTheEngineRunning)
{
    dir.Write("Levels/Broken.olevel", R"({"Spaces": [ {"Name": "Half", "GameObjects": [)");
    dir.Write("Levels/WrongTypes.olevel", R"({"Spaces": [ {"Name": 12} ]})");
    struct Case {
        const char* level;
        const char* logged;
        std::size_t boxes;
    };
    // The first two files cannot be read as JSON and bring up a box. The third is valid JSON with
    // a number for a name, which is only logged.
    const Case cases[] = {
        {"Levels\\Broken.olevel", "parse error", 1},
        {"Levels\\Missing.olevel", "cannot be opened", 1},
        {"Levels\\WrongTypes.olevel", "type must be string", 0},
    };
    for (const Case& c : cases) {
        boxes.clear();
        // Set up before the request, so that it catches what the walk logs as well as what the
        // real load logs.
        OrvaxTest::LogWatch log;
        lm.TransitionToLevel(c.level);
        RunUntilLoaded();
        const std::string text = log.Take();
        std::size_t levelBoxes = 0;
        for (const auto& box : boxes)
            levelBoxes += box.text == "Cannot Load Level";
        // Once: the real load after the walk reads the same file quietly.
        EXPECT_EQ(levelBoxes, c.boxes) << c.level;
        if (c.logged != nullptr) {
            EXPECT_NE(text.find(c.logged), std::string::npos) << c.level << ": " << text;
            EXPECT_NE(text.find(c.level), std::string::npos) << c.level << ": " << text;
        }
        EXPECT_LE(World::GetInstance().GetObjectCount(), 0u) << c.level;
    }
    // Asking for the same broken level again tells nothing new.
    boxes.clear();
    // The table ended on WrongTypes.olevel, so this is a real change and not a request for the
    // current level; the silence comes from the problem having been told before.
    lm.TransitionToLevel("Levels\\Missing.olevel");
    RunUntilLoaded();
    EXPECT_TRUE(boxes.empty());
    // The engine goes on: a good level still loads.
    WriteLevel("Levels\\A.olevel", "A", Numbered("A", 2));
    lm.TransitionToLevel("Levels\\A.olevel");
    RunUntilLoaded();
    ExpectWorldFullyLoaded("A", 2);
}

// One bad part of a level costs that part alone: the problem is logged once with its place, one box tells
// of it, and every other object loads (the bad JSON file of the table above loads nothing, with its box).
TEST_F(LevelChange, ABadPartOfALevelIsToldOnceAndTheRestLoads)
{
    const nlohmann::json good = ObjectUsing("Good", "Textures\\Good.png");
    // Writes the shared image as well as a sound level to return to between the cases.
    WriteLevel("Levels\\Good.olevel", "Main", {"Textures\\Good.png"});
    struct Case {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
        const char* logged;
        // 0 when the whole object is skipped. The unknown component still counts, giving 2 beside
        // the TextureUser, and a component with a missing key stays, giving 1.
        std::size_t components;  // of the spoiled object, when it loads
    };
    const Case cases[] = {
        {"missing key", [](nlohmann::json& o) { o.erase("Scaley"); },
         R"(Levels\Bad.olevel: space "Main", object 1 "Hero": key "Scaley" not found (the object is skipped))", 0},
        {"wrong type", [](nlohmann::json& o) { o["Rotation"] = "left"; },
         R"(object 1 "Hero": key "Rotation": type must be number, but is string (the object is skipped))", 0},
        {"unknown component",
         [](nlohmann::json& o) {
             o["Components"].push_back({{"Name", "Jetpack"}});
         },
         R"(Levels\Bad.olevel: space "Main", object 1 "Hero", component "Jetpack": No such componentJetpack)", 2},
        {"component key missing", [](nlohmann::json& o) { o["Components"][0].erase("texture"); },
         R"(object 1 "Hero", component "TextureUser": key "texture" not found (kept as written))", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built anew for each case, so one case's damage does not reach the next.
        nlohmann::json hero = ObjectUsing("Hero", "Textures\\Good.png");
        c.spoil(hero);
        // The spoiled object stands between two good ones, which shows that loading goes on after
        // it. Objects are counted from 0, hence "object 1" in the messages.
        dir.Write("Levels/Bad.olevel",
                  nlohmann::json{{"Spaces", {{{"Name", "Main"}, {"GameObjects", {good, hero, good}}}}}}.dump());
        boxes.clear();
        OrvaxTest::LogWatch log;
        lm.TransitionToLevel("Levels\\Bad.olevel");
        RunUntilLoaded();
        const std::string text = log.Take();
        const std::size_t at = text.find(c.logged);
        EXPECT_NE(at, std::string::npos) << text;
        // Searches on from just behind the first hit. If there was none, at + 1 wraps round to 0
        // and the search fails again, so only the check above reports it.
        EXPECT_EQ(text.find(c.logged, at + 1), std::string::npos) << "told once: " << text;
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_NE(boxes[0].text.find(c.logged), std::string::npos) << boxes[0].text;
        EXPECT_EQ(World::GetInstance().GetObjectCount("Good"), 2u);
        GameObject* spoiled = World::GetInstance().GetObjectByName("Hero");
        EXPECT_EQ(spoiled == nullptr ? 0u : spoiled->GetComponentCount(), c.components);
        // Each case reuses the name Bad.olevel, so another level has to become current first or
        // the next request would change nothing.
        lm.TransitionToLevel("Levels\\Good.olevel");
        RunUntilLoaded();
        EXPECT_EQ(World::GetInstance().GetObjectCount(), 1u) << "the engine goes on";
    }
}

// Asks for the textures directly, without a level change, and records the order in which their
// images appear.
TEST_F(LevelChange, LastQueuedIsServedFirst)
{
    const auto textures = WriteLevel("Levels\\Four.olevel", "Four", Numbered("Four", 4));
    for (const std::string& path : textures)
        rm.GetResource(path.c_str());  // the first loads at once; the others queue behind the marker
    std::vector<std::string> order;
    for (int frame = 0; frame < 2000 && loader.GetQueueSize() > 0; ++frame) {
        Frame();
        for (const std::string& path : textures) {
            auto* texture = static_cast<Texture*>(rm.GetResource(path.c_str())->mData);
            // IsDecoding comes first because the worker may be writing to the texture; HasImage is
            // read only once it is not. The search keeps each path at its first appearance.
            if (!loader.IsDecoding(texture) && texture->HasImage() &&
                std::find(order.begin(), order.end(), path) == order.end())
                order.push_back(path);
        }
    }
    // Texture 0 loaded at once and is seen in the first frame. The other three were queued as 1,
    // 2, 3 and come back as 3, 2, 1.
    const std::vector<std::string> expected = {textures[0], textures[3], textures[2], textures[1]};
    EXPECT_EQ(order, expected);
}

// Neither the level nor its loading screen asks for a texture: the marker alone ends the batch, so the
// loading screen shows for one frame and the level follows, without the game stepping in.
TEST_F(LevelChange, AChangeWithoutTexturesShowsTheLoadingScreenForOneFrame)
{
    // Replaces the loading screen from SetUp, whose own texture would otherwise keep the loader
    // busy.
    WriteLevel("LoadingScreen.olevel", "Loading", {});
    WriteLevel("Levels\\Bare.olevel", "Bare", {});
    lm.TransitionToLevel("Levels\\Bare.olevel");
    Frame();
    EXPECT_EQ(FirstSpaceName(), "Loading");
    EXPECT_EQ(lm.GetState(), LevelManager::Direct) << "the marker was served in the loader's step";
    Frame();
    EXPECT_EQ(lm.GetCurrentLevel(), "Levels\\Bare.olevel");
    EXPECT_EQ(FirstSpaceName(), "Bare");
    EXPECT_EQ(loader.GetQueueSize(), 0u);
    EXPECT_EQ(loader.GetState(), BackgroundTextureLoader::Idle);
}

// The game may still cut a loading screen short: the level loads at the next update, and the textures
// still queued are served afterwards.
TEST_F(LevelChange, TerminateLoadingScreenLoadsTheLevelAtOnce)
{
    const auto textures = WriteLevel("Levels\\Many.olevel", "Many", Numbered("Many", 6));
    lm.TransitionToLevel("Levels\\Many.olevel");
    lm.Update();
    ASSERT_EQ(lm.GetState(), LevelManager::WaitingForLoader);
    // Takes effect at the next Update, which loads the level although its textures are still
    // waiting.
    lm.TerminateLoadingScreen();
    lm.Update();
    EXPECT_EQ(lm.GetCurrentLevel(), "Levels\\Many.olevel");
    EXPECT_EQ(FirstSpaceName(), "Many");
    // The queue outlives the loading screen, so the images arrive while the level is already
    // running.
    for (int frame = 0; frame < 2000 && loader.GetQueueSize() > 0; ++frame)
        Frame();
    EXPECT_EQ(LoadedCount(textures), textures.size());
}
