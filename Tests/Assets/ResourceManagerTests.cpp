#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "Assets/FilePath.h"
#include "Assets/ImportFinishing.h"
#include "Assets/Importers/MetaImporter.h"
#include "Assets/Internal/RecordPool.h"
#include "Assets/ResourceManager.h"
#include "Support/LogWatch.h"
#include "Support/TempFolder.h"

using Orvax::ResourceManager;
using Orvax::Assets::IResource;
using Orvax::Assets::TResource;

namespace {

// A payload kind whose destruction is counted: the faults around shared keys show up as a count of 2
// (double free) or 0 (leak).
int gDestroyed = 0;
// Counts calls to both importers below. The meta importer does not add to it, so a request through
// a meta key counts only the asset's import.
int gImports = 0;

// The cast is unchecked: mData must be the std::string that TextImporter allocated. The manager
// finds this function by the record's type name, "Counted".
void DestroyCounted(IResource& record)
{
    delete static_cast<std::string*>(record.mData);
    ++gDestroyed;
}

// Imports ".txt" files: the payload is the file's text (empty when missing).
class TextImporter : public Orvax::Assets::IResourceImporter {
public:
    // A missing file yields a record with an empty string, not null, so a null result in these
    // tests never comes from this importer.
    IResource* Import(const char* path) override
    {
        ++gImports;
        std::ifstream file(Orvax::Assets::FilePath::Native(path));
        std::stringstream text;
        text << file.rdbuf();
        auto* record = Orvax::Assets::CreateRecord<std::string>();
        record->mData = new std::string(text.str());
        Orvax::Assets::FinishImport(*record, "Counted", path);
        return record;
    }
};

// Acts instead of producing a record, as the level importer does.
class ActingImporter : public Orvax::Assets::IResourceImporter {
public:
    // A null result leaves the manager nothing to register, so the next request for the same path
    // runs the importer again.
    IResource* Import(const char*) override
    {
        ++gImports;
        return nullptr;
    }
};

class ResourceManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The counters are globals shared by the tests, so each test must start them from zero.
        gDestroyed = gImports = 0;
        // The name must match the one TextImporter passes to FinishImport, or the payloads would
        // not reach DestroyCounted.
        rm.SetPayloadKind("Counted", {DestroyCounted, nullptr});
        rm.AddImporter(new TextImporter, "txt");
        rm.AddImporter(new ActingImporter, "olevel");
        rm.AddImporter(new Orvax::Assets::Importers::MetaImporter, "meta");
    }

    // Valid only for a non-null record made by TextImporter, since the downcast relies on
    // CreateRecord<std::string>.
    static std::string Text(IResource* record) { return *static_cast<TResource<std::string>*>(record)->Get(); }

    std::string TakeLog() { return log.Take(); }

    ResourceManager& rm = ResourceManager::GetInstance();
    OrvaxTest::TempFolder dir;
    OrvaxTest::LogWatch log;
};

}  // namespace

TEST_F(ResourceManagerTest, SamePathImportsOnceAndSlashesMakeAnotherKey)
{
    const std::string path = dir.Write("a/note.txt", "hello");
    IResource* first = rm.GetResource(path.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(rm.GetResource(path.c_str()), first);
    EXPECT_EQ(gImports, 1);
    EXPECT_STREQ(first->mType, "Counted");
    EXPECT_EQ(Text(first), "hello");

    // The key is the path exactly as written. Swapping the slashes names the same file but
    // registers a second record, which still reads "hello" because the importer converts the path
    // before opening it.
    std::string backslashed = path;
    std::replace(backslashed.begin(), backslashed.end(), '/', '\\');
    IResource* second = rm.GetResource(backslashed.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, first);
    EXPECT_EQ(Text(second), "hello");
}

TEST_F(ResourceManagerTest, UnimportablePathsGiveNullAndLogTheLine)
{
    struct Case {
        std::string path;
        bool logged;
    };
    const Case cases[] = {
        {dir.File("photo.jpg"), true},
        {dir.File("sound.wav"), true},
        {"no-dot-at-all", true},
        {dir.File("a.b.dir/level.olevel"), false},  // acts, registers nothing
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rm.GetResource(c.path.c_str()), nullptr) << c.path;
        EXPECT_FALSE(rm.IsRegistered(c.path.c_str())) << c.path;
        const std::string line = "ERROR: \"" + c.path + "\" is a path to a file with an unrecognized extension";
        // Compares whether the line was found with whether it was expected, so the acting
        // importer's case also proves that no such error is logged.
        EXPECT_EQ(TakeLog().find(line) != std::string::npos, c.logged) << c.path;
    }
    rm.GetResource(cases[3].path.c_str());
    // One call came from the loop and one from the line above; the three unknown extensions
    // reached no importer.
    EXPECT_EQ(gImports, 2) << "an acting importer runs on every request";
    // Asking for the importer directly throws, whereas GetResource turns the same situation into a
    // log line and null.
    EXPECT_THROW(rm.GetImporterByExtension("jpg"), std::out_of_range);
}

TEST_F(ResourceManagerTest, MetaKeyAndAssetKeyShareOneRecordDestroyedOnce)
{
    const std::string asset = dir.Write("hero.txt", "hero");
    const std::string meta = dir.Write("hero.txt.meta", R"({"name": "Hero", "path": ")" + asset + R"("})");

    // Whichever key is asked first, both name the same record afterwards.
    IResource* viaMeta = rm.GetResource(meta.c_str());
    ASSERT_NE(viaMeta, nullptr);
    EXPECT_EQ(rm.GetResource(asset.c_str()), viaMeta);
    // The count is of keys, not records: the meta path and the asset path make 2 although they
    // share one record.
    EXPECT_EQ(rm.GetResourceCount(), 2u);
    EXPECT_EQ(gImports, 1);

    // Collecting frees the payload once and unregisters both keys.
    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();
    EXPECT_EQ(gDestroyed, 1);
    EXPECT_EQ(rm.GetResourceCount(), 0u);

    // Removing through the meta key does the same.
    IResource* again = rm.GetResource(asset.c_str());
    // This time the asset key is asked first, and the meta key must find the record already there
    // instead of importing again.
    EXPECT_EQ(rm.GetResource(meta.c_str()), again);
    rm.RemoveResource(meta.c_str());
    EXPECT_EQ(gDestroyed, 2);
    EXPECT_FALSE(rm.IsRegistered(asset.c_str()));
    EXPECT_FALSE(rm.IsRegistered(meta.c_str()));

    // Reloading through the meta key re-imports the asset into the same record.
    IResource* record = rm.GetResource(meta.c_str());
    dir.Write("hero.txt", "hero v2");
    EXPECT_TRUE(rm.ReloadResource(meta.c_str()));
    EXPECT_EQ(rm.GetResource(asset.c_str()), record);
    EXPECT_EQ(rm.GetResource(meta.c_str()), record);
    // The record keeps its address while its payload is replaced, so pointers held by callers stay
    // valid across a reload.
    EXPECT_EQ(Text(record), "hero v2");
    // One payload went with the collection, one with the removal, and the third is the old text
    // that the reload replaced.
    EXPECT_EQ(gDestroyed, 3);
}

TEST_F(ResourceManagerTest, BrokenMetaFilesAreLoggedNotFatal)
{
    const std::string asset = dir.Write("x.txt", "x");
    const std::string cases[] = {
        dir.File("missing.txt.meta"),
        dir.Write("number.meta", R"({"name": "N", "path": 12})"),
        dir.Write("garbage.meta", "{ not json"),
        dir.Write("self.meta", R"({"name": "S", "path": ")" + dir.File("self.meta") + R"("})"),
        dir.Write("loopA.meta", R"({"name": "A", "path": ")" + dir.File("loopB.meta") + R"("})"),
    };
    // Closes a ring: loopA leads to loopB, which leads back to loopA. Following it must end in
    // null and a log entry, not in endless recursion, as must the file that names itself.
    dir.Write("loopB.meta", R"({"name": "B", "path": ")" + dir.File("loopA.meta") + R"("})");
    std::string all;
    for (const std::string& meta : cases) {
        EXPECT_EQ(rm.GetResource(meta.c_str()), nullptr) << meta;
        // Taking the log empties it for the next case, so each failure has to name its own file.
        const std::string log = TakeLog();
        EXPECT_NE(log.find(meta), std::string::npos) << meta;
        all += log;
    }
    EXPECT_NE(all.find("Somthing bad happened parsing meta file"), std::string::npos);
    // This is the JSON library's message for number.meta, where "path" holds 12 instead of a
    // string.
    EXPECT_NE(all.find("type must be string"), std::string::npos) << all;
    EXPECT_EQ(rm.GetResourceCount(), 0u);
}

TEST_F(ResourceManagerTest, CollectionKeepsPersistentAndUsedRecords)
{
    const std::string keep = dir.Write("keep.txt", "k");
    const std::string used = dir.Write("used.txt", "u");
    const std::string drop = dir.Write("drop.txt", "d");
    for (const std::string* p : {&keep, &used, &drop})
        rm.GetResource(p->c_str());
    rm.AddAssetPersistence(keep.c_str());
    // The order matters: clearing the flags marks the records unused, and the request that follows
    // marks only "used" again. "keep" survives through its persistence alone.
    rm.ResetManagerUsageFlag();
    rm.GetResource(used.c_str());
    rm.CollectGarbage();
    EXPECT_TRUE(rm.IsRegistered(keep.c_str()));
    EXPECT_TRUE(rm.IsRegistered(used.c_str()));
    EXPECT_FALSE(rm.IsRegistered(drop.c_str()));
    EXPECT_EQ(gDestroyed, 1);

    // A second round without any request drops "used" as well, while persistence still holds
    // "keep".
    rm.ResetManagerUsageFlag();
    rm.CollectGarbage();
    EXPECT_TRUE(rm.IsRegistered(keep.c_str()));
    EXPECT_FALSE(rm.IsRegistered(used.c_str()));

    rm.RemoveResource(drop.c_str());  // unregistered: nothing happens
    EXPECT_EQ(gDestroyed, 2);
}

TEST_F(ResourceManagerTest, ReloadContentSwapsChangedPayloadsInPlace)
{
    // The dot in the folder name checks that the importer is chosen by the file's extension, not
    // by the first dot in the path.
    const std::string changed = dir.Write("dots.v1/changed.txt", "old");
    const std::string still = dir.Write("still.txt", "same");
    const std::string pinned = dir.Write("pinned.txt", "pin");
    IResource* record = rm.GetResource(changed.c_str());
    IResource* stillRecord = rm.GetResource(still.c_str());
    rm.GetResource(pinned.c_str());
    rm.AddAssetPersistence(pinned.c_str());

    dir.Write("dots.v1/changed.txt", "new");
    dir.Write("pinned.txt", "pin 2");
    // The rewrite may fall within the same clock tick as the first write, so the time is pushed
    // forward to make the file count as newer.
    OrvaxTest::TouchLater(changed);
    OrvaxTest::TouchLater(pinned);
    const int importsBefore = gImports;
    rm.ReloadContent();
    EXPECT_EQ(rm.GetResource(changed.c_str()), record);
    EXPECT_EQ(Text(record), "new");
    EXPECT_EQ(Text(stillRecord), "same");
    EXPECT_EQ(Text(rm.GetResource(pinned.c_str())), "pin");
    // Three files are registered but only one is imported again: "still" has not changed, and
    // "pinned" has but is persistent, so it keeps its old text.
    EXPECT_EQ(gImports, importsBefore + 1);

    // Reloading by name refuses a persistent asset too, and a path that was never registered gives
    // false instead of being imported.
    EXPECT_FALSE(rm.ReloadResource(pinned.c_str()));
    EXPECT_FALSE(rm.ReloadResource(dir.File("never.txt").c_str()));
}

TEST_F(ResourceManagerTest, EnginePathAndProjectPath)
{
    rm.Initialize();
    // Copied into a string so that it can be compared after the project path has changed.
    const std::string engine = rm.GetEnginePath();
    EXPECT_EQ(engine, std::filesystem::current_path().string() + "\\Content\\");
    rm.SetProjectPath(dir.Path().string().c_str());
    // Setting the project path moves the whole process's current directory, which is what relative
    // asset paths are resolved against.
    EXPECT_EQ(std::filesystem::current_path(), dir.Path());
    EXPECT_STREQ(rm.GetProjectPath(), dir.Path().string().c_str());
    EXPECT_STREQ(rm.GetEnginePath(), engine.c_str()) << "the engine path stays where start-up put it";
    // A folder that does not exist is reported by an exception, so callers must be ready to catch
    // it.
    EXPECT_THROW(rm.SetProjectPath(dir.File("nowhere").c_str()), std::filesystem::filesystem_error);
}
