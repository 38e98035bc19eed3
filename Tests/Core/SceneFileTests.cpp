#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "Core/Archetype.h"
#include "Core/ArchetypeLibrary.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Support/SceneTestComponents.h"
#include "Support/SceneTestSupport.h"
#include "Support/TempFolder.h"

using namespace Orvax;
using json = nlohmann::json;
using OrvaxTest::Marker;

namespace {

class SceneFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        OrvaxTest::RegisterTestComponents();
        world.ClearLevel(true);
    }

    static json Parse(const std::string& text) { return json::parse(text); }

    static std::string Save()
    {
        json level;
        World::GetInstance().SaveSceneJ(level);
        return level.dump(4);
    }

    static Marker* AddMarker(GameObject* g, const char* label, int value)
    {
        auto* m = new Marker;
        m->SetName("Marker");
        m->mLabel = label;
        m->mValue = value;
        g->AddComp(m);
        return m;
    }

    World& world = World::GetInstance();
};

}  // namespace

TEST_F(SceneFiles, LevelTextIsStableAcrossLoadAndSaveWithKeysInByteOrder)
{
    const std::string golden = OrvaxTest::ReadFile(std::string(ORVAX_FIXTURES_DIR) + "/Scene/two-spaces.olevel");
    json document = Parse(golden);
    world.LoadSceneJ(document);

    const std::string saved = Save() + "\n";
    EXPECT_EQ(saved, golden);

    world.ClearLevel(true);
    json again = Parse(saved);
    world.LoadSceneJ(again);
    EXPECT_EQ(Save() + "\n", golden);
}

TEST_F(SceneFiles, SavedFromLiveObjectsNaNBecomesZero)
{
    Space* space = world.SpawnSpace("Main Space");
    GameObject* hero = space->SpawnObject("Hero");
    hero->SetPosition({1.5f, std::numeric_limits<float>::quiet_NaN(), -2.0f});
    hero->SetRotation(0.25f);
    hero->SetMobilityType(static_cast<eMovilityType>(1));
    AddMarker(hero, "hat", 3);

    json level;
    world.SaveSceneJ(level);
    const json& saved = level["Spaces"][0]["GameObjects"][0];
    EXPECT_EQ(saved["Positiony"], 0.0);
    EXPECT_EQ(saved["Positionx"], 1.5);
    EXPECT_EQ(saved["Movility"], 1);
    EXPECT_EQ(saved["Components"], Parse(R"([{"Label":"hat","Name":"Marker","Value":3}])"));
}

TEST_F(SceneFiles, EmptySpaceAndEmptyWorldUseNull)
{
    EXPECT_EQ(Save(), Parse(R"({"Spaces":null})").dump(4));
    world.SpawnSpace("Main Space");
    EXPECT_EQ(Save(), Parse(R"({"Spaces":[{"GameObjects":null,"Name":"Main Space"}]})").dump(4));

    json document = Parse(Save());
    world.ClearLevel(true);
    world.LoadSceneJ(document);
    ASSERT_EQ(world.GetSpaces().size(), 1u);
    EXPECT_EQ(world.GetSpaces()[0]->GetObjectCount(), 0u);
}

TEST_F(SceneFiles, NumbersOfEveryKindAndOptionalMobility)
{
    struct Case {
        const char* text;
        float x;
        int mobility;
    };
    const Case cases[] = {
        {R"({"Positionx": 2, "Movility": 1})", 2.0f, 1},
        {R"({"Positionx": 18446744073709551615, "Movility": 2.9})", 18446744073709551615.0f, 2},
        {R"({"Positionx": -0.5, "Movility": 0.9})", -0.5f, 0},
        {R"({"Positionx": true})", 1.0f, 0},
    };
    for (const Case& c : cases) {
        json in = Parse(R"({"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
                            "Name":"n","Components":null})");
        in.update(Parse(c.text));
        GameObject g;
        world.FetchGameObject(&g, in);
        EXPECT_FLOAT_EQ(g.GetPosition().x, c.x) << c.text;
        EXPECT_EQ(static_cast<int>(g.GetMovilityType()), c.mobility) << c.text;
    }
}

TEST_F(SceneFiles, FailingComponentsAreLoggedAndSkippedTheRestOfTheObjectLoads)
{
    json in = Parse(R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
        "Name":"Crate","Components":[
            {"Name":"Spinner","Speed":1},
            {"Name":"Marker","Label":7,"Value":1},
            {"Name":"Broken"},
            {"Name":5},
            {"Name":"Marker","Label":"kept","Value":2}]})");
    GameObject g;
    world.FetchGameObject(&g, in);

    ASSERT_EQ(g.GetComponentCount(), 1u);
    auto* kept = dynamic_cast<Marker*>(g.GetComponent(0));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->mLabel, "kept");
    EXPECT_STREQ(kept->GetName(), "Marker");
    EXPECT_EQ(kept->GetParent(), &g);
    EXPECT_TRUE(OrvaxTest::LogHas("No such componentSpinner"));
    EXPECT_TRUE(OrvaxTest::LogHas("[json.exception.type_error.302] type must be string, but is number"));
    EXPECT_TRUE(OrvaxTest::LogHas("Broken could not read its keys"));
}

TEST_F(SceneFiles, WrongTypeOutsideTheComponentLoopReachesTheCallerAndTheWorldKeepsWhatItHad)
{
    Space* lone = world.SpawnSpace("Main Space");
    json good = Parse(R"({"Spaces":[{"Name":"Kept","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"A",
         "Components":[{"Name":"Marker","Label":"a","Value":1}]}]}]})");
    const struct {
        const char* what;
        const char* document;
    } cases[] = {
        {"type must be string, but is number",
         R"({"Spaces":[{"Name":"Fine","GameObjects":null},{"Name":5,"GameObjects":null}]})"},
        {"type must be number, but is string",
         R"({"Spaces":[{"Name":"S","GameObjects":[{"Positionx":"far","Name":"B"}]}]})"},
        {"type must be number, but is null", R"({"Spaces":[{"Name":"S","GameObjects":[{"Name":"B"}]}]})"},
        {"type must be string, but is null", R"({"Spaces":null,"Archetypes":[{"Positionx":0,"Positiony":0,
            "Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1}]})"},
        {"cannot use at() with array", R"([{"Name":"S","GameObjects":null}])"},
        {"cannot use at() with number", R"({"Spaces":[{"Name":"S","GameObjects":[7]}]})"},
    };
    for (const auto& c : cases) {
        json bad = Parse(c.document);
        try {
            world.LoadSceneJ(bad);
            ADD_FAILURE() << "no exception for " << c.document;
        } catch (const json::type_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        ASSERT_EQ(world.GetSpaces().size(), 1u) << c.document;
        EXPECT_EQ(world.GetSpaces()[0], lone) << "the lone empty space is back in place";
        EXPECT_EQ(ArchetypeLibrary::GetInstance().GetCount(), 0u);
    }

    world.LoadSceneJ(good);
    json bad = Parse(cases[0].document);
    EXPECT_THROW(world.LoadSceneJ(bad), json::type_error);
    ASSERT_EQ(world.GetSpaces().size(), 1u);
    EXPECT_STREQ(world.GetSpaces()[0]->GetName(), "Kept");
    EXPECT_EQ(world.GetObjectCount(), 1u);
}

TEST_F(SceneFiles, AReadThatFailsDestroysEverythingItBuilt)
{
    json document = Parse(R"({"Spaces":[{"Name":"S","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"a",
         "Components":[{"Name":"Counted"}]}]}],
        "Archetypes":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"b",
         "Components":[{"Name":"Counted"}]},
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1}]})");
    OrvaxTest::Counted::destroyed = 0;
    EXPECT_THROW(world.LoadSceneJ(document), json::type_error);
    EXPECT_EQ(OrvaxTest::Counted::destroyed, 2) << "the space's object and the first archetype";
    EXPECT_EQ(world.GetSpaces().size(), 0u);
    EXPECT_EQ(ArchetypeLibrary::GetInstance().GetCount(), 0u);
}

TEST_F(SceneFiles, LoadedSpacesReplaceALoneEmptySpace)
{
    const json document = Parse(R"({"Spaces":[
        {"Name":"A","GameObjects":null},
        {"Name":"B","GameObjects":[{"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,
                                    "Scalex":1,"Scaley":1,"Scalez":1,"Name":"b","Components":null}]},
        {"Name":"C","GameObjects":null}]})");
    struct Case {
        std::vector<const char*> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        {{"Main Space"}, {"B", "C"}},
        {{}, {"B", "C"}},
        {{"One", "Two"}, {"One", "Two", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        world.ClearLevel(true);
        for (const char* name : c.before)
            world.SpawnSpace(name);
        json in = document;
        world.LoadSceneJ(in);
        std::vector<std::string> names;
        for (std::size_t i = 0; i < world.GetSpaces().size(); ++i)
            names.push_back(world.GetSpaces()[i]->GetName());
        EXPECT_EQ(names, c.after);
    }
}

TEST_F(SceneFiles, ArchetypesAreKeptByTheWorldUntilTheLevelIsCleared)
{
    json document = Parse(R"({"Spaces":null,"Archetypes":[
        {"Positionx":4,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
         "Name":"Bullet","Components":[{"Name":"Marker","Label":"hot","Value":9}]}]})");
    world.LoadSceneJ(document);

    ArchetypeLibrary& library = ArchetypeLibrary::GetInstance();
    ASSERT_EQ(library.GetCount(), 1u);
    Archetype* bullet = library.GetByName("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->mType, "Arch");
    json own;
    world.SerializeArchetype(bullet, own);
    EXPECT_EQ(bullet->mDescription, own);
    EXPECT_EQ(own["Components"][0]["Label"], "hot");

    world.ClearLevel(false);
    EXPECT_EQ(library.GetCount(), 0u);
}

TEST_F(SceneFiles, SaveSceneWritesTheLevelAndItsMetaFile)
{
    const OrvaxTest::TempFolder folder("save-scene");
    const std::filesystem::path& dir = folder.Path();
    std::filesystem::create_directories(dir / "Levels.v2");
    world.SpawnSpace("Main Space");
    struct Case {
        std::string path;
        std::string file;
        std::string name;
    };
    const Case cases[] = {
        {(dir / "Intro.olevel").string(), (dir / "Intro.olevel").string(), "Intro"},
        {dir.string() + "\\Levels.v2\\Intro.olevel", (dir / "Levels.v2" / "Intro.olevel").string(), "Intro"},
        {(dir / "Levels.v2" / "Intro").string(), (dir / "Levels.v2" / "Intro").string(), "Intro"},
        {(dir / "Boss.final.olevel").string(), (dir / "Boss.final.olevel").string(), "Boss.final"},
    };
    for (const Case& c : cases) {
        world.SaveScene(c.path.c_str());
        EXPECT_EQ(OrvaxTest::ReadFile(c.file), Save() + "\n") << c.path;
        const json expected = {{"name", c.name}, {"path", c.path}};
        EXPECT_EQ(OrvaxTest::ReadFile(c.file + ".meta"), expected.dump()) << c.path;
    }

    const std::string unwritable = (dir / "missing" / "Lost.olevel").string();
    world.SaveScene(unwritable.c_str());
    EXPECT_TRUE(OrvaxTest::LogHas("Could not write the file " + unwritable));
    EXPECT_FALSE(std::filesystem::exists(unwritable + ".meta"));

    // A level already saved survives a save that cannot be completed (here: its name is taken by a folder
    // for the partial file), and nothing partial is left behind.
    const std::string kept = (dir / "Kept.olevel").string();
    world.SaveScene(kept.c_str());
    const std::string before = OrvaxTest::ReadFile(kept);
    std::filesystem::create_directory(kept + ".saving");
    world.SpawnSpace("Second");
    world.SaveScene(kept.c_str());
    EXPECT_EQ(OrvaxTest::ReadFile(kept), before);
}

TEST_F(SceneFiles, SaveSpaceWritesWhereTheDialogSaysAddingTheExtensionOnlyWhenMissing)
{
    const OrvaxTest::TempFolder folder("save-space");
    const std::filesystem::path& dir = folder.Path();
    Space* space = world.SpawnSpace("Main Space");
    AddMarker(space->SpawnObject("Hero"), "hat", 1);
    json expected;
    world.SerializeSpace(space, expected);

    struct Case {
        std::optional<std::string> chosen;
        std::string written;
    };
    const Case cases[] = {
        {(dir / "Hero").string(), (dir / "Hero.ospace").string()},
        {(dir / "Again.ospace").string(), (dir / "Again.ospace").string()},
        {std::nullopt, ""},
    };
    for (const Case& c : cases) {
        OrvaxTest::DialogAnswer answer(c.chosen);
        world.SaveSpace(space);
        EXPECT_EQ(answer.request().kind, Platform::FileDialogKind::Save);
        ASSERT_EQ(answer.request().filters.size(), 1u);
        EXPECT_EQ(answer.request().filters[0].description, "Orvax Space");
        EXPECT_EQ(answer.request().filters[0].patterns, "*.ospace");
        if (!c.written.empty()) {
            EXPECT_EQ(OrvaxTest::ReadFile(c.written), expected.dump());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Again.ospace.ospace"));
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 2u) << "cancelling writes nothing";
}

TEST_F(SceneFiles, CloneMakesNewComponentsThroughTheFactory)
{
    Space* space = world.SpawnSpace("Main Space");
    GameObject* src = space->SpawnObject("Hero");
    src->SetPosition({3.0f, 4.0f, 0.0f});
    Marker* original = AddMarker(src, "hat", 5);
    src->AddComp(new Marker);  // still "No Name": no creator knows it

    GameObject* clone = world.Clone(src);

    EXPECT_EQ(space->GetObjectCount(), 1u) << "the caller spawns the clone";
    EXPECT_EQ(clone->GetSpace(), space);
    EXPECT_STREQ(clone->GetName(), "Hero");
    EXPECT_EQ(clone->GetPosition(), src->GetPosition());
    ASSERT_EQ(clone->GetComponentCount(), 1u);
    auto* copy = dynamic_cast<Marker*>(clone->GetComponent(0));
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->mLabel, "hat");
    EXPECT_EQ(copy->GetParent(), clone);
    EXPECT_TRUE(OrvaxTest::LogHas("No such componentNo Name"));
    space->SpawnObject(clone);
}

TEST(JsonInts, NumbersOutsideIntAreRefusedAndOthersTruncate)
{
    using nlohmann::json;
    EXPECT_EQ(Orvax::ReadInt(json(7)), 7);
    EXPECT_EQ(Orvax::ReadInt(json(-2.9)), -2);
    EXPECT_EQ(Orvax::ReadInt(json(2147483647)), 2147483647);
    for (const json& bad : {json(3e9), json(-3e9), json(1e300), json(3000000000ll), json(18446744073709551615ull)})
        EXPECT_THROW(Orvax::ReadInt(bad), json::out_of_range) << bad.dump();
    EXPECT_THROW(Orvax::ReadInt(json("1")), json::type_error);
}
