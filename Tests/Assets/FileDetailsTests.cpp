/*
 * Checks the small helpers that describe a file: its size as text, the details FinishImport puts
 * on a record, and the splitting of a path into directory, name and extension. The size and path
 * tests are tables of inputs with exact expected texts. The finishing test works on real files in
 * a temporary folder.
 */
#include <gtest/gtest.h>

#include "Assets/FilePath.h"
#include "Assets/ImportFinishing.h"
#include "Assets/SizeText.h"
#include "Support/TempFolder.h"

using namespace Orvax::Assets;

TEST(SizeText, UnitsAndRounding)
{
    struct Case {
        std::uint64_t bytes;
        const char* text;
    };
    // Units step by 1024 and trailing zeros are dropped: 1280 / 1024 gives "1.25 KB", and 1024
    // gives "1 KB" without decimals. The last case is 5 * 1024 GB.
    const Case cases[] = {
        {0, "0 B"},
        {1023, "1023 B"},
        {1024, "1 KB"},
        {1536, "1.5 KB"},
        {1280, "1.25 KB"},
        {1048576, "1 MB"},
        {12 * 1048576 + 524288, "12.5 MB"},
        {1073741824, "1 GB"},
        {5ull * 1099511627776ull, "5120 GB"},  // beyond the unit table: stays in GB
    };
    for (const Case& c : cases)
        EXPECT_EQ(SizeText(c.bytes), c.text) << c.bytes;
}

TEST(SizeText, FinishingStepReadsTheFile)
{
    OrvaxTest::TempFolder dir;
    IResource record;
    FinishImport(record, "Texture", dir.Write("a.png", std::string(1536, 'x')).c_str());
    EXPECT_STREQ(record.mType, "Texture");
    EXPECT_EQ(record.mSize, "1.5 KB");
    EXPECT_NE(record.mLastWrite, 0u);
    FinishImport(record, "Model", dir.Write("empty.model", "").c_str());
    EXPECT_EQ(record.mSize, "0 B");
    // The record is reused, so a missing file must overwrite the earlier time with 0.
    FinishImport(record, "Model", dir.File("missing.model").c_str());
    EXPECT_EQ(record.mSize, "0 B");
    EXPECT_EQ(record.mLastWrite, 0u);
}

TEST(FilePath, Splitting)
{
    struct Case {
        const char* path;
        const char* directory;
        const char* name;
        const char* extension;
    };
    // Both slash kinds separate, and only the last dot after the last separator starts the
    // extension, so "Levels.v2\\Intro" has none.
    const Case cases[] = {
        {"Textures\\Hero.png", "Textures\\", "Hero", ".png"},
        {"Textures/Sub/Hero.png", "Textures/Sub/", "Hero", ".png"},
        {"Hero", "", "Hero", ""},
        {"Levels.v2\\Intro", "Levels.v2\\", "Intro", ""},
        {"a.b\\Intro.olevel.meta", "a.b\\", "Intro.olevel", ".meta"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        FilePath path(c.path);
        EXPECT_EQ(path.GetDirectory(), c.directory) << c.path;
        EXPECT_EQ(path.GetName(), c.name) << c.path;
        EXPECT_EQ(path.GetExtension(), c.extension) << c.path;
        EXPECT_EQ(path.GetFullPath(), c.path);
    }
    EXPECT_EQ(FilePath("").LastAccessTime(), 0u);
    EXPECT_EQ(ImporterExtension("dir.v2\\x.png"), "png");
    // Without a dot the whole input comes back.
    EXPECT_EQ(ImporterExtension("nodot"), "nodot");
}
