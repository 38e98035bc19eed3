// Scene files: reading and writing a level of 10,000 objects with 3 components each, beside the time the
// JSON library alone takes to parse and dump the same text (the peer the scene code is measured against),
// and the time clearing that level takes before any BeginPlay has run. Then a level file of a million
// objects read as the level manager reads it: how long, and the longest the window went without its
// events pumped meanwhile.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Core/Component.h"
#include "Core/Factory.h"
#include "Core/Foundation/JsonReader.h"
#include "Core/GameObject.h"
#include "Core/LevelFile.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Platform/EventPump.h"
#include "Support/BenchSupport.h"

using namespace Orvax;
using json = nlohmann::json;

namespace {

constexpr int kObjects = 10000;
constexpr int kRuns = 7;

// Three components with a handful of keys each, the size of a sprite, a body and a sound emitter.
struct Look : Component {
    std::string mTexture = "Textures\\Crate.png";
    float mColor[4] = {1.0f, 0.5f, 0.25f, 1.0f};
    void SerializeComponent(json& out) const override
    {
        out["Texture"] = mTexture;
        out["Color"] = {mColor[0], mColor[1], mColor[2], mColor[3]};
    }
    void FetchComponent(const json& in) override
    {
        mTexture = in["Texture"].get<std::string>();
        for (int i = 0; i < 4; ++i)
            mColor[i] = in["Color"][i].get<float>();
    }
};

struct Body : Component {
    float mMass = 2.5f, mVelocityX = 0.1f, mVelocityY = -3.0f;
    bool mStatic = false;
    void SerializeComponent(json& out) const override
    {
        out["Mass"] = mMass;
        out["VelocityX"] = mVelocityX;
        out["VelocityY"] = mVelocityY;
        out["Static"] = mStatic;
    }
    void FetchComponent(const json& in) override
    {
        mMass = in["Mass"].get<float>();
        mVelocityX = in["VelocityX"].get<float>();
        mVelocityY = in["VelocityY"].get<float>();
        mStatic = in["Static"].get<bool>();
    }
};

struct Voice : Component {
    std::string mSound = "Sounds\\hit.mp3";
    float mVolume = 0.8f;
    void SerializeComponent(json& out) const override
    {
        out["Sound"] = mSound;
        out["Volume"] = mVolume;
    }
    void FetchComponent(const json& in) override
    {
        mSound = in["Sound"].get<std::string>();
        mVolume = in["Volume"].get<float>();
    }
};

std::string BuildLevelText()
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    Space* space = world.SpawnSpace("Main Space");
    for (int i = 0; i < kObjects; ++i) {
        GameObject* g = space->SpawnObject(("Crate " + std::to_string(i)).c_str());
        g->SetPosition({i * 1.25f, i * -0.5f, 0.0f});
        for (const char* name : {"Look", "Body", "Voice"}) {
            Component* c = Factory::CreateComponent(name);
            c->SetName(name);
            g->AddComp(c);
        }
    }
    json level;
    world.SaveSceneJ(level);
    return level.dump(4);
}

// The save is measured as SaveScene writes a level (its text; the file write is left out, as it is for the
// dump), which must be the dump's bytes. The document the module reload saves to memory, then dumped, is
// measured beside it.
bool LoadedLevelSavesTheSameText(const std::string& text)
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    json document = ParseJson(text);
    world.LoadSceneJ(document);
    return document == json::parse(text) && world.SaveSceneText() == text;
}

void Report(const char* name, double value, const char* unit) { OrvaxBench::Report(name, kObjects, value, unit); }

constexpr int kMillion = 1000000;

std::string WriteMillionObjectLevel()
{
    const std::string path = (std::filesystem::temp_directory_path() / "orvax-bench-million.olevel").string();
    std::ofstream file(path, std::ios::binary);
    file << R"({"Spaces": [{"Name": "Main", "GameObjects": [)";
    for (int i = 0; i < kMillion; ++i)
        file << (i == 0 ? "" : ",") << R"({"Name": "Crate )" << i << R"(", "Positionx": )" << i
             << R"(, "Positiony": 0, "Positionz": 0, "Rotation": 0, "Scalex": 1, "Scaley": 1, "Scalez": 1,)"
             << R"( "Movility": 0, "Components": null})";
    file << "]}]}\n";
    return path;
}

// Reads the level as the level manager does, timing the read and the gaps between the window's pumps.
void ReadMillionObjectLevel()
{
    const std::string path = WriteMillionObjectLevel();
    using Clock = std::chrono::steady_clock;
    Clock::time_point last = Clock::now();
    double longestGap = 0.0;
    int pumps = 0;
    Platform::SetWindowPumpSink([&] {
        const Clock::time_point now = Clock::now();
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
        ++pumps;
    });
    World& world = World::GetInstance();
    world.ClearLevel(true);
    const double read = OrvaxBench::Milliseconds([&] {
        last = Clock::now();
        nlohmann::json spaces = ReadLevelSpaces(path);
        for (nlohmann::json& space : spaces)
            world.FetchSpace(world.SpawnSpace("No Name"), space);
        longestGap = std::max(longestGap, std::chrono::duration<double, std::milli>(Clock::now() - last).count());
    });
    Platform::SetWindowPumpSink({});
    std::fprintf(stderr, "(a million objects: %zu read, %d pumps)\n", world.GetObjectCount(), pumps);
    OrvaxBench::Report("scene/million/read", kMillion, read, "ms");
    OrvaxBench::Report("scene/million/longest-without-events", kMillion, longestGap, "ms");
    world.ClearLevel(true);
    std::filesystem::remove(path);
}

}  // namespace

int main()
{
    Factory::ModuleRegistration<Look> look("Look");
    Factory::ModuleRegistration<Body> body("Body");
    Factory::ModuleRegistration<Voice> voice("Voice");
    World& world = World::GetInstance();
    const std::string text = BuildLevelText();

    if (!LoadedLevelSavesTheSameText(text)) {
        std::fprintf(stderr, "the saved level text differs from the dump of the level's document\n");
        return 1;
    }

    // The measurements take turns, so each sees the same heap and cache conditions.
    std::size_t sink = 0;
    std::vector<double> loads, saves, documentSaves, parses, readerParses, dumps, clears;
    world.ClearLevel(true);
    for (int run = 0; run < kRuns; ++run) {
        json document;
        loads.push_back(OrvaxBench::Milliseconds([&] {
            document = ParseJson(text);  // the engine's reader of level files
            world.LoadSceneJ(document);
        }));
        saves.push_back(OrvaxBench::Milliseconds([&] { sink += world.SaveSceneText().size(); }));
        documentSaves.push_back(OrvaxBench::Milliseconds([&] {
            json level;
            world.SaveSceneJ(level);
            sink += level.dump(4).size();
        }));
        {
            json readerParsed;  // freed outside the timing and before the library's parse
            readerParses.push_back(OrvaxBench::Milliseconds([&] { readerParsed = ParseJson(text); }));
        }
        json parsed;
        parses.push_back(OrvaxBench::Milliseconds([&] { parsed = json::parse(text); }));
        dumps.push_back(OrvaxBench::Milliseconds([&] { sink += parsed.dump(4).size(); }));
        clears.push_back(OrvaxBench::Milliseconds([&] { world.ClearLevel(true); }));
    }
    const double load = OrvaxBench::Median(loads), save = OrvaxBench::Median(saves), parse = OrvaxBench::Median(parses),
                 dump = OrvaxBench::Median(dumps);

    std::fprintf(stderr, "(%zu bytes of level text, checksum %zu)\n", text.size(), sink);
    Report("scene/load", load, "ms");
    Report("scene/save", save, "ms");
    Report("scene/save-document+dump", OrvaxBench::Median(documentSaves), "ms");
    Report("scene/clear", OrvaxBench::Median(clears), "ms");
    Report("scene/json-parse", parse, "ms");
    Report("scene/engine-parse", OrvaxBench::Median(readerParses), "ms");
    Report("scene/json-dump", dump, "ms");
    Report("scene/json-parse+dump", parse + dump, "ms");
    Report("scene/load/peer-ratio", load / parse, "x");
    Report("scene/save/peer-ratio", save / dump, "x");
    Report("scene/load+save/peer-ratio", (load + save) / (parse + dump), "x");
    ReadMillionObjectLevel();
    return 0;
}
