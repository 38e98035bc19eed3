/*
 * Checks reading and writing of whole files against real files in a temporary folder per test.
 * Readers return a result that separates "could not be opened" from "opened but unusable" and
 * carries the reason as text; the atomic writer returns a bool and fills in an optional message.
 * JSON reading goes through the regular-file reader, so its refusals surface there too. Contents
 * reads back what the writer left, independently of the readers under test.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "Core/Foundation/AtomicFile.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/Foundation/RegularFile.h"
#include "Support/TempFolder.h"

using namespace Orvax;

namespace {

// Reads in binary so that zero bytes and line endings come back unchanged; a file that cannot be
// opened gives an empty string.
std::string Contents(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(JsonFile, GivesTheDocumentOrSaysWhatKeptItFromBeingRead)
{
    OrvaxTest::TempFolder folder("json-file");
    folder.Write("good.json", R"({"Spaces": [1, 2]})");
    folder.Write("broken.json", R"({"Spaces": [1, 2)");
    folder.Write("empty.json", "");

    const JsonFile good = ReadJsonFile(folder.Path() / "good.json");
    // Stops the test on failure, because the document is dereferenced below.
    ASSERT_TRUE(good.document);
    EXPECT_TRUE(good.opened);
    EXPECT_EQ((*good.document)["Spaces"].size(), 2u);
    EXPECT_TRUE(good.problem.empty());

    const JsonFile missing = ReadJsonFile(folder.Path() / "missing.json");
    EXPECT_FALSE(missing.document);
    EXPECT_FALSE(missing.opened);
    EXPECT_EQ(missing.problem, "cannot be opened");

    // An empty file counts as a parse error, not as an empty document, and opened stays true
    // because the failure came after opening.
    for (const char* name : {"broken.json", "empty.json"}) {
        SCOPED_TRACE(name);
        const JsonFile bad = ReadJsonFile(folder.Path() / name);
        EXPECT_FALSE(bad.document);
        EXPECT_TRUE(bad.opened);
        EXPECT_NE(bad.problem.find("parse error"), std::string::npos) << bad.problem;
    }
}

TEST(RegularFile, ReadsOnlyARegularFileUnderItsCap)
{
    OrvaxTest::TempFolder folder("regular-file");
    // The literal is split after \0 because "\056" would be read as one octal escape. The explicit
    // length of 10 is needed too: without it the string would end at the zero byte, after four
    // characters.
    folder.Write("ten.bin", std::string("0123\0"
                                        "56789",
                                        10));
    std::filesystem::create_symlink(folder.File("ten.bin"), folder.File("link.bin"));
    // This device never runs out of bytes, so a reader that went on to its end would not return.
    std::filesystem::create_symlink("/dev/zero", folder.File("zero.bin"));
    std::filesystem::create_directory(folder.File("folder.bin"));
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(mkfifo(folder.File("pipe.bin").c_str(), 0600), 0);

    // The cap is inclusive: 10 bytes pass under a cap of 10, while the same file is refused below
    // under a cap of 9. A link to a regular file is followed and judged by its target.
    for (const char* name : {"ten.bin", "link.bin"}) {
        const RegularFile read = ReadRegularFile(folder.File(name), 10);
        EXPECT_TRUE(read.Read()) << name << ": " << read.problem;
        EXPECT_EQ(read.bytes, std::string("0123\0"
                                          "56789",
                                          10))
            << name;
    }
    struct Refusal {
        const char* name;
        std::size_t cap;
        const char* problem;
        bool opened;
    };
    // Only the missing file has opened false; the others are opened first and then turned down for
    // their size or kind. In each case no bytes are handed out, not even the part that would fit
    // under the cap.
    const Refusal refusals[] = {
        {"ten.bin", 9, "is 10 bytes, more than the 9 bytes such a file may be", true},
        {"missing.bin", 10, "cannot be opened", false},
        {"zero.bin", 10, "is a device, not a file", true},
        {"folder.bin", 10, "is a folder, not a file", true},
        {"pipe.bin", 10, "is a pipe, not a file", true},
    };
    for (const Refusal& r : refusals) {
        SCOPED_TRACE(r.name);
        const RegularFile read = ReadRegularFile(folder.File(r.name), r.cap);
        EXPECT_FALSE(read.Read());
        EXPECT_EQ(read.problem, r.problem);
        EXPECT_EQ(read.opened, r.opened);
        EXPECT_TRUE(read.bytes.empty());
    }
    // The JSON reader goes through it: a pipe named like a level is refused, not waited on.
    const JsonFile level = ReadJsonFile(folder.File("pipe.bin"));
    EXPECT_FALSE(level.document);
    EXPECT_EQ(level.problem, "is a pipe, not a file");
}

TEST(AtomicFile, ReplacesTheTargetWholeAndLeavesNoTemporary)
{
    OrvaxTest::TempFolder folder("atomic-file");
    const std::filesystem::path target = folder.Path() / "level.olevel";
    folder.Write("level.olevel", "old contents");
    std::string problem;
    // The embedded zero byte shows that the length of the string decides what is written, not a
    // terminator.
    ASSERT_TRUE(WriteFileAtomically(target, std::string("new\0bytes", 9), &problem)) << problem;
    EXPECT_EQ(Contents(target), std::string("new\0bytes", 9));
    // The temporary sits beside the target under the target's name plus ".saving"; a leftover
    // would mean the rename did not happen.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "level.olevel.saving"));
}

TEST(AtomicFile, AFailedWriteLeavesTheTargetUntouchedAndSaysWhy)
{
    OrvaxTest::TempFolder folder("atomic-file-fail");
    // A folder in the target's place cannot be renamed over; a missing folder cannot hold the temporary.
    folder.Write("taken/inside.txt", "kept");
    std::string problem;
    // Here the temporary can be created and the failure comes at the replacing step, so the writer
    // also has to remove what it wrote, as the last check of this block confirms.
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "taken", "text", &problem));
    EXPECT_NE(problem.find("cannot replace"), std::string::npos) << problem;
    EXPECT_EQ(Contents(folder.Path() / "taken" / "inside.txt"), "kept");
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "taken.saving"));

    // Emptied so that the next check sees the message of the second failure alone.
    problem.clear();
    EXPECT_FALSE(WriteFileAtomically(folder.Path() / "no-such-folder" / "file.txt", "text", &problem));
    EXPECT_NE(problem.find("cannot create"), std::string::npos) << problem;
    // The message argument may be left out.
    EXPECT_TRUE(WriteFileAtomically(folder.Path() / "no-problem-asked.txt", "text"));
}
