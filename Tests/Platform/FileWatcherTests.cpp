// The file watcher on real files. The system's notifications are queued by the very call that changes a
// file, so each test changes files first and then hands the watcher the moments it should judge by.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Platform/FileWatcher.h"
#include "Support/TempFolder.h"

using Orvax::Platform::FileWatcher;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr std::chrono::milliseconds kSettle = 200ms;

std::vector<fs::path> Paths(std::initializer_list<std::string> files) { return {files.begin(), files.end()}; }

}  // namespace

// However a file comes to change (written in place, replaced by a rename, deleted and written anew as a
// linker does, or deleted for good), it is reported once it has settled, and only once.
TEST(FileWatcher, ReportsAWatchedFileOnceItHasSettledHoweverItChanged)
{
    OrvaxTest::TempFolder folder("watch-file");
    const std::string file = folder.Write("Source.so", "first");
    FileWatcher watcher(file, false, kSettle);
    ASSERT_TRUE(watcher.IsWatching()) << watcher.GetProblem();

    const std::vector<void (*)(const OrvaxTest::TempFolder&)> changes = {
        [](const OrvaxTest::TempFolder& f) { f.Write("Source.so", "in place"); },
        [](const OrvaxTest::TempFolder& f) {
            f.Write("Source.so.new", "renamed over");
            fs::rename(f.File("Source.so.new"), f.File("Source.so"));
        },
        [](const OrvaxTest::TempFolder& f) {
            fs::remove(f.File("Source.so"));
            f.Write("Source.so", "written anew");
        },
        [](const OrvaxTest::TempFolder& f) { fs::remove(f.File("Source.so")); },
    };
    auto now = FileWatcher::Clock::now();
    for (std::size_t i = 0; i < changes.size(); ++i) {
        changes[i](folder);
        EXPECT_TRUE(watcher.TakeChanges(now).empty()) << "change " << i << " has not settled yet";
        EXPECT_TRUE(watcher.TakeChanges(now + kSettle - 1ms).empty()) << i;
        EXPECT_EQ(watcher.TakeChanges(now + kSettle), Paths({file})) << i;
        EXPECT_TRUE(watcher.TakeChanges(now + 10 * kSettle).empty()) << i;
        now += 20 * kSettle;
    }
}

// A file still being written keeps its change pending; the other files of its folder are not its concern.
TEST(FileWatcher, AFileStillBeingWrittenWaitsAndItsNeighboursAreIgnored)
{
    OrvaxTest::TempFolder folder("watch-settle");
    const std::string file = folder.File("Source.so");
    FileWatcher watcher(file, false, kSettle);
    const auto start = FileWatcher::Clock::now();

    folder.Write("Source.so", "half");
    folder.Write("Source.debug", "symbols");
    folder.Write("temp/Source_curr.so", "snapshot");
    EXPECT_TRUE(watcher.TakeChanges(start).empty());
    folder.Write("Source.so", "half and the rest");
    EXPECT_TRUE(watcher.TakeChanges(start + kSettle - 1ms).empty());
    EXPECT_TRUE(watcher.TakeChanges(start + 2 * kSettle - 2ms).empty()) << "the second write restarted the wait";
    EXPECT_EQ(watcher.TakeChanges(start + 2 * kSettle), Paths({file}));
}

// A linker makes its output at the start and writes it at the end: an open file waits for its writer to
// close it, however long it stays quiet, unless it is never closed at all.
TEST(FileWatcher, AFileOpenForWritingWaitsForItsWriterToCloseIt)
{
    OrvaxTest::TempFolder folder("watch-open");
    const std::string file = folder.File("Source.so");
    FileWatcher watcher(file, false, kSettle);
    const auto start = FileWatcher::Clock::now();

    std::ofstream writer(file, std::ios::binary);
    EXPECT_TRUE(watcher.TakeChanges(start).empty());
    EXPECT_TRUE(watcher.TakeChanges(start + 50 * kSettle).empty()) << "made, not yet closed";
    writer << "the whole module";
    writer.close();
    const auto closed = start + 60 * kSettle;
    EXPECT_TRUE(watcher.TakeChanges(closed).empty());
    EXPECT_EQ(watcher.TakeChanges(closed + kSettle), Paths({file}));

    std::filesystem::create_symlink(folder.File("elsewhere.so"), folder.File("link.so"));
    FileWatcher link(folder.File("link.so"), false, kSettle);
    std::filesystem::remove(folder.File("link.so"));
    std::filesystem::create_symlink(folder.File("other.so"), folder.File("link.so"));
    EXPECT_TRUE(link.TakeChanges(start).empty());
    EXPECT_TRUE(link.TakeChanges(start + FileWatcher::kUnclosedPatience - 1ms).empty());
    EXPECT_EQ(link.TakeChanges(start + FileWatcher::kUnclosedPatience), Paths({folder.File("link.so")}));
}

// A folder watch reports every file below it, in folders made after it began too; without recursion only
// the folder's own files.
TEST(FileWatcher, AFolderReportsItsFilesAndRecursivelyThoseOfEveryFolderBelow)
{
    OrvaxTest::TempFolder folder("watch-folder");
    folder.Write("Levels/Demo.olevel", "{}");
    FileWatcher recursive(folder.Path(), true, kSettle);
    FileWatcher flat(folder.Path(), false, kSettle);
    ASSERT_TRUE(recursive.IsWatching()) << recursive.GetProblem();
    const auto now = FileWatcher::Clock::now();

    folder.Write("Levels/Demo.olevel", R"({"Spaces": null})");
    folder.Write("project.oproject", "{}");
    // A new folder with a file already in it by the time the watcher sees the folder.
    folder.Write("Textures/Tiles/Grass.png", "png");
    recursive.TakeChanges(now);
    folder.Write("Textures/Tiles/Sand.png", "png");
    recursive.TakeChanges(now);
    flat.TakeChanges(now);

    EXPECT_EQ(recursive.TakeChanges(now + kSettle),
              Paths({folder.File("Levels/Demo.olevel"), folder.File("Textures/Tiles/Grass.png"),
                     folder.File("Textures/Tiles/Sand.png"), folder.File("project.oproject")}));
    EXPECT_EQ(flat.TakeChanges(now + kSettle), Paths({folder.File("project.oproject")}));
}

TEST(FileWatcher, AWatchOnAFolderThatDoesNotExistSaysSoAndReportsNothing)
{
    OrvaxTest::TempFolder folder("watch-missing");
    FileWatcher watcher(folder.File("no such folder/Source.so"));
    EXPECT_FALSE(watcher.IsWatching());
    EXPECT_NE(watcher.GetProblem().find("the folder " + folder.File("no such folder") + " does not exist"),
              std::string::npos)
        << watcher.GetProblem();
    EXPECT_TRUE(watcher.TakeChanges().empty());
}
