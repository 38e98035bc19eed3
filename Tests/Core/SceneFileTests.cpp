/*
 * Drives the world's saving and loading of levels, spaces, objects and archetypes as JSON, and
 * checks both the files and the live objects that come out. Cases build a scene by hand or from
 * literal text, pass it through a load or a save, then compare counts, names, documents and log
 * lines. The world, the archetype library and the console are singletons shared by the cases, so
 * the fixture empties the world before each one. Errors come in two sizes: a bad object or
 * component is logged and the rest loads, while a malformed document throws and leaves the world
 * as it was.
 */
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
#include "Core/KeptComponent.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Platform/EventPump.h"
#include "Support/LogWatch.h"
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
        // The creators must be registered before a case loads anything, or its markers would come
        // back as kept text instead of live components. Clearing then leaves no spaces at all,
        // which the cases rely on when they count.
        OrvaxTest::RegisterTestComponents();
        world.ClearLevel(true);
    }

    static json Parse(const std::string& text) { return json::parse(text); }

    // The level text as SaveScene writes it, which every case also checks against the dump of the
    // document saved to memory.
    static std::string Save()
    {
        json level;
        World::GetInstance().SaveSceneJ(level);
        // The text has no newline at its end while the saved file has one, so callers add "\n"
        // before comparing the two.
        const std::string text = World::GetInstance().SaveSceneText();
        EXPECT_EQ(text, level.dump(4)) << "the level text is the dump of the level's document";
        return text;
    }

    static Marker* AddMarker(GameObject* g, const char* label, int value)
    {
        // Made with new and not by the factory, so the name has to be set by hand. It is saved as
        // the component's "Name", which is what a later load looks its creator up by.
        auto* m = new Marker;
        m->SetName("Marker");
        m->mLabel = label;
        m->mValue = value;
        g->AddComp(m);
        return m;
    }

    World& world = World::GetInstance();
};

// Counts matches that do not overlap, since each search resumes after the last match: "aa" in
// "aaaa" gives 2. The part must not be empty, or the search would stay where it is and not end.
std::size_t Occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

}  // namespace

TEST_F(SceneFiles, LevelTextIsStableAcrossLoadAndSaveWithKeysInByteOrder)
{
    const std::string golden = OrvaxTest::ReadFile(std::string(ORVAX_FIXTURES_DIR) + "/Scene/two-spaces.olevel");
    json document = Parse(golden);
    world.LoadSceneJ(document);

    // The fixture file has to be in the writer's own form, with the same key order, indent and
    // number format, because the comparison is on text and not on values.
    const std::string saved = Save() + "\n";
    EXPECT_EQ(saved, golden);

    // The second round loads what the first one wrote, so a change that shows only in the writer's
    // own output is caught too.
    world.ClearLevel(true);
    json again = Parse(saved);
    world.LoadSceneJ(again);
    EXPECT_EQ(Save() + "\n", golden);
}

TEST_F(SceneFiles, SavedFromLiveObjectsNaNBecomesZero)
{
    Space* space = world.SpawnSpace("Main Space");
    GameObject* hero = space->SpawnObject("Hero");
    // JSON has no NaN, and the library would dump one as null, which then cannot be read as a
    // number. The check below is on the document, so the zero must be put in before any text is
    // made. The values 1.5 and -2 are exact in binary and can be compared with plain equality.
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
    // Nothing to list is written as null and not as []. This holds for the spaces of a world as
    // well as for the objects of a space.
    EXPECT_EQ(Save(), Parse(R"({"Spaces":null})").dump(4));
    world.SpawnSpace("Main Space");
    EXPECT_EQ(Save(), Parse(R"({"Spaces":[{"GameObjects":null,"Name":"Main Space"}]})").dump(4));

    // The null has to be accepted on the way back and give a space without objects, not an error.
    json document = Parse(Save());
    world.ClearLevel(true);
    world.LoadSceneJ(document);
    ASSERT_EQ(world.GetSpaces().size(), 1u);
    EXPECT_EQ(world.GetSpaces()[0]->GetObjectCount(), 0u);
}

TEST_F(SceneFiles, NumbersOfEveryKindAndOptionalMobility)
{
    // Each case is laid over a complete object that lacks only "Positionx", so every case has to
    // supply it; "Movility" may be left out and then reads as 0.
    struct Case {
        const char* text;
        float x;
        int mobility;
    };
    // Any JSON number is accepted for a float, even the largest unsigned 64-bit integer, and true
    // reads as 1. Mobility loses its fraction and is not rounded: 2.9 gives 2 and 0.9 gives 0.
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
        // The object lives on the stack and belongs to no space, which FetchGameObject must allow.
        GameObject g;
        world.FetchGameObject(&g, in);
        EXPECT_FLOAT_EQ(g.GetPosition().x, c.x) << c.text;
        EXPECT_EQ(static_cast<int>(g.GetMovilityType()), c.mobility) << c.text;
    }
}

TEST_F(SceneFiles, ComponentsThatCannotBeMadeOrReadAreKeptAsWrittenInTheirPlace)
{
    // Four ways to fail, then one good entry: no creator is registered, a key has the wrong type,
    // the component's own read fails, and the name is not a string. The good Marker comes last to
    // show that the failures before it do not end the list.
    json in = Parse(R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
        "Name":"Crate","Components":[
            {"Name":"Spinner","Speed":1},
            {"Name":"Marker","Label":7,"Value":1},
            {"Name":"Broken"},
            {"Name":5},
            {"Name":"Marker","Label":"kept","Value":2}]})");
    GameObject g;
    world.FetchGameObject(&g, in);

    ASSERT_EQ(g.GetComponentCount(), 5u);
    // Indexes 0 to 3 are the failing entries. Each kept component must stand at the index its text
    // had, because saving writes the components in the order the object holds them.
    for (std::size_t i = 0; i < 4; ++i) {
        auto* kept = dynamic_cast<KeptComponent*>(g.GetComponent(i));
        ASSERT_NE(kept, nullptr) << i;
        EXPECT_EQ(kept->GetWritten(), in["Components"][i]);
        EXPECT_EQ(kept->GetParent(), &g);
    }
    EXPECT_STREQ(g.GetComponent(0)->GetName(), "Spinner");
    auto* read = dynamic_cast<Marker*>(g.GetComponent(4));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->mLabel, "kept");

    json saved;
    world.SerializeGameObject(&g, saved);
    // Compared with the input itself, so the numeric "Label" and the numeric "Name" must come back
    // as numbers, not repaired or dropped.
    EXPECT_EQ(saved["Components"], in["Components"]) << "written back unchanged, in order";

    EXPECT_TRUE(
        OrvaxTest::LogHas(R"(object "Crate", component "Spinner": No such componentSpinner (kept as written))"));
    EXPECT_TRUE(OrvaxTest::LogHas(R"(component "Marker": type must be string, but is number (kept as written))"));
    EXPECT_TRUE(OrvaxTest::LogHas(R"(component "Broken": Broken could not read its keys)"));
    // This line gives the object but no component name, as the name is the very key that could not
    // be read.
    EXPECT_TRUE(OrvaxTest::LogHas(R"(object "Crate", component: key "Name": type must be string, but is number)"));
}

// An object whose own keys are bad is skipped with a line naming it and the key; the rest of its space and
// of the document loads.
TEST_F(SceneFiles, BadObjectsAreSkippedAndEveryOtherObjectLoads)
{
    const std::string good = R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,
                                 "Scalez":1,"Name":"Good","Components":[{"Name":"Marker","Label":"a","Value":1}]})";
    // Each case pairs a bad object with the log line it must cause. The line names the object when
    // its "Name" can be read, and otherwise gives just its index.
    const struct {
        const char* object;
        const char* logged;
    } cases[] = {
        {R"({"Positionx":"far","Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
            "Name":"Far"})",
         R"(space "S", object 1 "Far": key "Positionx": type must be number, but is string (the object is skipped))"},
        {R"({"Name":"Bare"})", R"(space "S", object 1 "Bare": key "Positionx" not found (the object is skipped))"},
        {R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1})",
         R"(space "S", object 1: key "Name" not found (the object is skipped))"},
        {R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"M",
            "Movility":"fast"})",
         R"(object 1 "M": key "Movility": type must be number, but is string (the object is skipped))"},
        {R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"C",
            "Components":{"Name":"Marker"}})",
         R"(object 1 "C": key "Components": type must be array, but is object (the object is skipped))"},
        {"7", R"(space "S", object 1: type must be object, but is number (the object is skipped))"},
    };
    for (const auto& c : cases) {
        // Spaces, objects and archetypes are counted afresh for each case, so what the last case
        // loaded has to go first.
        world.ClearLevel(true);
        // The bad object stands between two good ones, hence "object 1" in the log lines, counting
        // from 0. It also comes first in "Archetypes", followed by one good entry, so a full pass
        // leaves 2 objects and 1 archetype.
        json document = Parse(R"({"Spaces":[{"Name":"S","GameObjects":[)" + good + "," + c.object + "," + good +
                              R"(]}],"Archetypes":[)" + c.object + "," + good + "]}");
        world.LoadSceneJ(document);
        ASSERT_EQ(world.GetSpaceCount(), 1u) << c.object;
        EXPECT_EQ(world.GetSpace(0)->GetObjectCount(), 2u) << c.object;
        EXPECT_EQ(world.GetObjectCount("Good"), 2u) << c.object;
        // The skipped object leaves no gap: the good object written third is found at index 1.
        EXPECT_EQ(world.GetSpace(0)->GetObjectById(1)->GetComponentCount(), 1u) << "the later object is whole";
        EXPECT_TRUE(OrvaxTest::LogHas(c.logged)) << c.logged;
        EXPECT_EQ(ArchetypeLibrary::GetInstance().GetCount(), 1u) << "the bad archetype is skipped too";
    }
    EXPECT_TRUE(OrvaxTest::LogHas("archetype 0: key \"Name\" not found (the object is skipped)"));
}

TEST_F(SceneFiles, AMalformedDocumentReachesTheCallerAndTheWorldKeepsWhatItHad)
{
    // A load that succeeds replaces a lone empty space, so this one is at stake in every failing
    // load below. Its pointer is compared later, because a new space with the same name would not
    // do.
    Space* lone = world.SpawnSpace("Main Space");
    json good = Parse(R"({"Spaces":[{"Name":"Kept","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"A",
         "Components":[{"Name":"Marker","Label":"a","Value":1}]}]}]})");
    // The first case has a sound space before the bad one, and the "Archetypes" case has sound
    // spaces before the bad key, so the failure comes when part of the document is already good.
    // The last has an array at the top, where a key cannot be looked up.
    const struct {
        const char* what;
        const char* document;
    } cases[] = {
        {"type must be string, but is number",
         R"({"Spaces":[{"Name":"Fine","GameObjects":null},{"Name":5,"GameObjects":null}]})"},
        {"type must be string, but is null", R"({"Spaces":[{"GameObjects":null}]})"},
        {R"(key "GameObjects": type must be array, but is number)", R"({"Spaces":[{"Name":"S","GameObjects":7}]})"},
        {R"(key "Spaces": type must be array, but is string)", R"({"Spaces":"Main"})"},
        {R"(key "Archetypes": type must be array, but is object)",
         R"({"Spaces":[{"Name":"S","GameObjects":null}],"Archetypes":{}})"},
        {"cannot use at() with array", R"([{"Name":"S","GameObjects":null}])"},
    };
    for (const auto& c : cases) {
        json bad = Parse(c.document);
        try {
            world.LoadSceneJ(bad);
            ADD_FAILURE() << "no exception for " << c.document;
        } catch (const json::type_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.what), std::string::npos) << e.what();
        }
        // No clearing is needed between the cases, since each failed load must leave the world
        // exactly as the next case expects it.
        ASSERT_EQ(world.GetSpaces().size(), 1u) << c.document;
        EXPECT_EQ(world.GetSpaces()[0], lone) << "the lone empty space is back in place";
        EXPECT_EQ(ArchetypeLibrary::GetInstance().GetCount(), 0u);
    }

    // This load succeeds and replaces the lone space, so its pointer must not be used from here
    // on. "Kept" holds an object, which shows that a failed load also spares a world with content.
    world.LoadSceneJ(good);
    json bad = Parse(cases[0].document);
    EXPECT_THROW(world.LoadSceneJ(bad), json::type_error);
    ASSERT_EQ(world.GetSpaces().size(), 1u);
    EXPECT_STREQ(world.GetSpaces()[0]->GetName(), "Kept");
    EXPECT_EQ(world.GetObjectCount(), 1u);
}

TEST_F(SceneFiles, AReadThatFailsDestroysEverythingItBuilt)
{
    // One Counted sits in space S and one in T. The 7 in T is a bad object and is just skipped; it
    // is the third space, whose name is false, that makes the read throw after both objects exist.
    json document = Parse(R"({"Spaces":[{"Name":"S","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"a",
         "Components":[{"Name":"Counted"}]}]},
        {"Name":"T","GameObjects":[
        {"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"b",
         "Components":[{"Name":"Counted"}]}, 7]},
        {"Name":false}]})");
    // The counter is static and keeps its value between cases, so it is reset right before the
    // load. The 2 below then counts just what this load destroyed.
    OrvaxTest::Counted::destroyed = 0;
    EXPECT_THROW(world.LoadSceneJ(document), json::type_error);
    EXPECT_EQ(OrvaxTest::Counted::destroyed, 2) << "both spaces' objects";
    EXPECT_EQ(world.GetSpaces().size(), 0u);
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
    // The rule holds for each space as it is added. From "Main Space", A replaces it, B replaces
    // the still empty A, and C is added after B, which has an object: B, C. With two spaces there
    // at the start, no space is alone, so all three are appended and the empty A stays.
    const Case cases[] = {
        {{"Main Space"}, {"B", "C"}},
        {{}, {"B", "C"}},
        {{"One", "Two"}, {"One", "Two", "A", "B", "C"}},
    };
    for (const Case& c : cases) {
        world.ClearLevel(true);
        for (const char* name : c.before)
            world.SpawnSpace(name);
        // Each case loads its own copy, so nothing a load does to the document can reach the next
        // case.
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
    // An archetype needs no space to live in, so "Spaces" can be null here.
    json document = Parse(R"({"Spaces":null,"Archetypes":[
        {"Positionx":4,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,
         "Name":"Bullet","Components":[{"Name":"Marker","Label":"hot","Value":9}]}]})");
    world.LoadSceneJ(document);

    ArchetypeLibrary& library = ArchetypeLibrary::GetInstance();
    ASSERT_EQ(library.GetCount(), 1u);
    Archetype* bullet = library.GetByName("Bullet");
    ASSERT_NE(bullet, nullptr);
    EXPECT_EQ(bullet->mType, "Arch");
    // The description stored with the archetype must equal what serializing it gives now,
    // components included, so that either can stand for the other.
    json own;
    world.SerializeArchetype(bullet, own);
    EXPECT_EQ(bullet->mDescription, own);
    EXPECT_EQ(own["Components"][0]["Label"], "hot");

    // The library has to be emptied with the level, or archetypes of one level would still be
    // found by name in the next.
    world.ClearLevel(false);
    EXPECT_EQ(library.GetCount(), 0u);
}

TEST_F(SceneFiles, SaveSceneWritesTheLevelAndItsMetaFile)
{
    const OrvaxTest::TempFolder folder("save-scene");
    const std::filesystem::path& dir = folder.Path();
    // The folder has a dot in its name, so a search for the extension over the whole path, and not
    // just the file name, would cut "Levels.v2/Intro" in the wrong place.
    std::filesystem::create_directories(dir / "Levels.v2");
    world.SpawnSpace("Main Space");
    struct Case {
        std::string path;
        std::string file;
        std::string name;
    };
    // Each case gives the path passed in, the file expected on disk and the name expected in the
    // meta file. ".olevel" is added only when the path does not end in it: "Boss.final" becomes
    // "Boss.final.olevel", and its name stays "Boss.final" because ".final" is no level extension.
    const Case cases[] = {
        {(dir / "Intro.olevel").string(), (dir / "Intro.olevel").string(), "Intro"},
        {dir.string() + "\\Levels.v2\\Intro.olevel", (dir / "Levels.v2" / "Intro.olevel").string(), "Intro"},
        {(dir / "Levels.v2" / "Intro").string(), (dir / "Levels.v2" / "Intro.olevel").string(), "Intro"},
        {(dir / "Boss.final.olevel").string(), (dir / "Boss.final.olevel").string(), "Boss.final"},
        {(dir / "Boss.final").string(), (dir / "Boss.final.olevel").string(), "Boss.final"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(world.SaveScene(c.path.c_str())) << c.path;
        EXPECT_EQ(OrvaxTest::ReadFile(c.file), Save() + "\n") << c.path;
        // The meta file keeps the path as the caller wrote it, backslashes included, plus the
        // extension if that was missing. It is compact JSON with no newline at its end, unlike the
        // level itself.
        const bool named = c.path.ends_with(".olevel");
        const json expected = {{"name", c.name}, {"path", named ? c.path : c.path + ".olevel"}};
        EXPECT_EQ(OrvaxTest::ReadFile(c.file + ".meta"), expected.dump()) << c.path;
    }

    // A failed save is told where the person saving sees it: the answer, the problem, standard error.
    const std::string unwritable = (dir / "missing" / "Lost.olevel").string();
    std::string problem;
    // With the log's mirror to standard error turned off, the problem must still reach standard error itself.
    Orvax::Console::ConsoleD& console = Orvax::Console::ConsoleD::GetInstance();
    console.SetMirrorToStandardError(false);
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(world.SaveScene(unwritable.c_str(), &problem));
    const std::string standardError = ::testing::internal::GetCapturedStderr();
    // The console is shared by all cases, so the mirror is turned back on before any check can end
    // this one early.
    console.SetMirrorToStandardError(true);
    EXPECT_NE(problem.find("Could not write the file " + unwritable), std::string::npos) << problem;
    // Exactly once: with the mirror off, the single copy must come from the save itself.
    EXPECT_EQ(Occurrences(standardError, problem), 1u) << standardError;
    // Stops here on an empty log, where size() - 1 would wrap round to a huge index.
    ASSERT_FALSE(console.GetLog().empty());
    EXPECT_EQ(console.GetLog()[console.GetLog().size() - 1], problem);
    // A meta file without its level would describe something that is not there.
    EXPECT_FALSE(std::filesystem::exists(unwritable + ".meta"));

    // A level already saved survives a save that cannot be completed (here: its name is taken by a folder
    // for the partial file), and nothing partial is left behind.
    const std::string kept = (dir / "Kept.olevel").string();
    world.SaveScene(kept.c_str());
    const std::string before = OrvaxTest::ReadFile(kept);
    std::filesystem::create_directory(kept + ".saving");
    // A second space makes the new text differ from the old. Without it, a save that did overwrite
    // the file would look the same as one that left it alone.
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
    // The space does not change below, so one document serves for every case.
    json expected;
    world.SerializeSpace(space, expected);

    // An empty optional stands for a cancelled dialog, and an empty written path means that no
    // file is expected.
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
        // Set up before SaveSpace, which asks for the path; it lasts for one pass of the loop, so
        // each case has its own answer and its own record of the request.
        OrvaxTest::DialogAnswer answer(c.chosen);
        world.SaveSpace(space);
        EXPECT_EQ(answer.request().kind, Platform::FileDialogKind::Save);
        ASSERT_EQ(answer.request().filters.size(), 1u);
        EXPECT_EQ(answer.request().filters[0].description, "Orvax Space");
        EXPECT_EQ(answer.request().filters[0].patterns, "*.ospace");
        if (!c.written.empty()) {
            // A space file is compact and has no newline at its end, while a level is indented and
            // has one.
            EXPECT_EQ(OrvaxTest::ReadFile(c.written), expected.dump());
        }
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "Again.ospace.ospace"));
    // Counting everything in the folder also catches a file written under an unexpected name,
    // including a meta file, which a space does not get.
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
    ASSERT_EQ(clone->GetComponentCount(), 2u);
    // The unnamed marker cannot be made by the factory, so its clone is a KeptComponent at the
    // same index and not a Marker.
    EXPECT_NE(dynamic_cast<KeptComponent*>(clone->GetComponent(1)), nullptr) << "kept, as a save would keep it";
    auto* copy = dynamic_cast<Marker*>(clone->GetComponent(0));
    ASSERT_NE(copy, nullptr);
    // A different object with the same label: the values are carried over and the component itself
    // is not shared.
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->mLabel, "hat");
    EXPECT_EQ(copy->GetParent(), clone);
    EXPECT_TRUE(OrvaxTest::LogHas("No such componentNo Name"));
    // Hands the clone over to the space, since Clone leaves it in none and nothing else here would
    // take care of it.
    space->SpawnObject(clone);
}

TEST(JsonInts, NumbersOutsideIntAreRefusedAndOthersTruncate)
{
    using nlohmann::json;
    EXPECT_EQ(Orvax::ReadInt(json(7)), 7);
    // The fraction is cut towards zero, so -2.9 gives -2 and not -3.
    EXPECT_EQ(Orvax::ReadInt(json(-2.9)), -2);
    EXPECT_EQ(Orvax::ReadInt(json(2147483647)), 2147483647);
    // The library stores numbers as double, signed or unsigned, and the list covers all three.
    // 3000000000 is above the largest int, 2147483647. Converting a double outside the range to
    // int is undefined in C++, so the range must be checked first.
    for (const json& bad : {json(3e9), json(-3e9), json(1e300), json(3000000000ll), json(18446744073709551615ull)})
        EXPECT_THROW(Orvax::ReadInt(bad), json::out_of_range) << bad.dump();
    // Text is not turned into a number, even when it holds one, and it fails with a type error and
    // not a range error.
    EXPECT_THROW(Orvax::ReadInt(json("1")), json::type_error);
}

// Infinities, in the transform or in a component's keys, are saved as 0 like NaN, so the level loads again.
TEST_F(SceneFiles, InfinitiesAreSavedAsZeroAndTheLevelLoadsAgain)
{
    // Hands its infinities to the document untouched, so replacing them has to be the saver's work
    // and not each component's. Reading is strict: a null in "Reach" would throw, and the
    // component would be kept as text instead of read.
    struct Far : Component {
        float mReach = std::numeric_limits<float>::infinity();
        void SerializeComponent(json& out) const override { out["Reach"] = {mReach, -mReach, 2.5f}; }
        void FetchComponent(const json& in) override { mReach = in.at("Reach").at(0).get<float>(); }
    };
    // The creator must be there before the load below, or GetComponent<Far> would find nothing.
    Factory::ModuleRegistration<Far> registration("Far");
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* g = world.SpawnSpace("Main Space")->SpawnObject("Far");
    g->SetPosition({inf, -inf, 1.0f});
    g->SetScale({1.0f, inf, 1.0f});
    auto* far = new Far;
    far->SetName("Far");
    g->AddComp(far);

    // Parsed back from the text, where the library would have written null for an infinity. So the
    // zeros must already be in place when the text is made, in the transform as well as in the
    // nested array.
    const json saved = Parse(Save());
    const json& object = saved["Spaces"][0]["GameObjects"][0];
    EXPECT_EQ(object["Positionx"], 0.0);
    EXPECT_EQ(object["Positiony"], 0.0);
    EXPECT_EQ(object["Scaley"], 0.0);
    EXPECT_EQ(object["Components"][0]["Reach"], Parse("[0.0, 0.0, 2.5]"));

    world.ClearLevel(true);
    json again = saved;
    world.LoadSceneJ(again);
    GameObject* read = world.GetObjectByName("Far");
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->GetComponent<Far>(), nullptr) << "the component reads its saved keys";
    // Both infinities come back as 0, while the finite z of 1 is left alone.
    EXPECT_EQ(read->GetPosition(), glm::vec3(0.0f, 0.0f, 1.0f));
}

// A component nobody registered (the module is missing or older) goes back to the file byte for byte, and
// through a save to memory and back (as a module reload does); once its creator is there, it is made.
TEST_F(SceneFiles, AnUnregisteredComponentIsSavedBackByteIdenticalAndMadeOnceItsCreatorIsThere)
{
    // Laid out just as the writer does it, with keys in byte order and four spaces of indent. The
    // values are ones a careless copy would change: 1e+300 does not fit a float,
    // 18446744073709551615 does not fit a signed 64-bit integer, 0.0 could turn into 0, and the
    // accented letters could be escaped.
    const std::string text = R"({
    "Spaces": [
        {
            "GameObjects": [
                {
                    "Components": [
                        {
                            "Label": "before",
                            "Name": "Marker",
                            "Value": 1
                        },
                        {
                            "Label": "from the module",
                            "Name": "Later",
                            "Nested": {
                                "List": [
                                    1,
                                    -2.5,
                                    1e+300,
                                    null,
                                    true,
                                    "été"
                                ],
                                "Zero": 0.0
                            },
                            "Value": 18446744073709551615
                        },
                        {
                            "Label": "after",
                            "Name": "Marker",
                            "Value": 2
                        }
                    ],
                    "Movility": 0,
                    "Name": "Hero",
                    "Positionx": 1.5,
                    "Positiony": 0.0,
                    "Positionz": 0.0,
                    "Rotation": 0.0,
                    "Scalex": 1.0,
                    "Scaley": 1.0,
                    "Scalez": 1.0
                }
            ],
            "Name": "Main"
        }
    ]
}
)";
    json document = Parse(text);
    world.LoadSceneJ(document);
    const std::string saved = Save() + "\n";
    EXPECT_EQ(saved, text);

    // The scene now goes through a document that is not turned into text, and the kept component
    // must survive that way too.
    json memory;
    world.SaveSceneJ(memory);
    world.ClearLevel(true);
    world.LoadSceneJ(memory);
    EXPECT_EQ(Save() + "\n", saved) << "a save to memory and back keeps it too";

    struct Later : Marker {};
    // Registered only at this point, since the checks above need "Later" to have no creator. The
    // kept text is then saved and loaded once more, and that load is what turns it into a live
    // component.
    Factory::ModuleRegistration<Later> registration("Later");
    world.SaveSceneJ(memory);
    world.ClearLevel(true);
    world.LoadSceneJ(memory);
    GameObject* hero = world.GetObjectByName("Hero");
    ASSERT_NE(hero, nullptr);
    ASSERT_EQ(hero->GetComponentCount(), 3u);
    // Index 1 is between the two markers, where the kept text stood. The label shows that the
    // component was filled from that text and not just created.
    auto* later = dynamic_cast<Later*>(hero->GetComponent(1));
    ASSERT_NE(later, nullptr) << "made by its creator, in its place";
    EXPECT_EQ(later->mLabel, "from the module");
}

// Values nested far deeper than any scene's (here a million arrays in a key nobody reads) load like any other.
TEST_F(SceneFiles, AnObjectNestingValuesAMillionDeepLoads)
{
    constexpr int kDepth = 1000000;
    // A million opening brackets followed by as many closing ones. Any step of the parse, the load
    // or the clean-up that called itself once per level would run out of stack here.
    const std::string deep = std::string(kDepth, '[') + std::string(kDepth, ']');
    json document = Parse(R"({"Spaces":[{"Name":"S","GameObjects":[{"Positionx":0,"Positiony":0,"Positionz":0,
        "Rotation":0,"Scalex":1,"Scaley":1,"Scalez":1,"Name":"Deep","Components":null,"Notes":)" +
                          deep + "}]}]}");
    world.LoadSceneJ(document);
    EXPECT_NE(world.GetObjectByName("Deep"), nullptr);
}

// A long level keeps the window answering the desktop while it is read.
TEST_F(SceneFiles, ALongLevelPumpsTheWindowsEventsWhileItIsRead)
{
    json objects = json::array();
    const json object = Parse(R"({"Positionx":0,"Positiony":0,"Positionz":0,"Rotation":0,"Scalex":1,"Scaley":1,
                                  "Scalez":1,"Name":"Crate","Components":null})");
    for (int i = 0; i < 5000; ++i)
        objects.push_back(object);
    // The library reads a braced list of pairs that start with a string as an object; the extra
    // pair of braces round the space makes "Spaces" an array with one entry.
    json document = {{"Spaces", {{{"Name", "Main"}, {"GameObjects", std::move(objects)}}}}};
    int pumps = 0;
    Platform::SetWindowPumpSink([&pumps] { ++pumps; });
    world.LoadSceneJ(document);
    // The sink holds a reference to the local counter, so it must be taken out before this case
    // ends.
    Platform::SetWindowPumpSink({});
    EXPECT_EQ(world.GetObjectCount(), 5000u);
    // 5000 objects at one pump per thousand give about 5; asking for 4 leaves room for where in
    // each thousand the pump falls.
    EXPECT_GE(pumps, 4) << "about every thousand objects";
}
