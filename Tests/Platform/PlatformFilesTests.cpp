/*
 * Checks the small helpers around files and messages: path separators, the executable's folder,
 * file write times and the message box of a headless run. Each test calls its helper directly and
 * compares exact results, using a temporary folder where a real file is needed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <sys/time.h>

#include "Core/Foundation/ConsoleD.h"
#include "Platform/Environment.h"
#include "Platform/ExecutablePath.h"
#include "Platform/FileSystemPath.h"
#include "Platform/FileTime.h"
#include "Platform/MessageBox.h"
#include "Support/TempFolder.h"

using namespace Orvax::Platform;

TEST(FileSystemPath, EitherSeparatorBecomesSlash)
{
    EXPECT_EQ(ToSystemPath("Textures\\Tiles\\a.png"), "Textures/Tiles/a.png");
    EXPECT_EQ(ToSystemPath("Content/x\\y"), "Content/x/y");
    // The slash at index 3 wins over the backslash at index 1: the last separator of either kind
    // counts.
    EXPECT_EQ(LastSeparator("a\\b/c"), 3u);
    EXPECT_EQ(LastSeparator("plain"), std::string::npos);
}

TEST(ExecutablePath, IsTheDirectoryTheBuildPutUsIn)
{
    EXPECT_EQ(std::filesystem::path(ExecutableDirectory()), std::filesystem::canonical(ORVAX_BIN_DIR));
}

TEST(FileTime, TicksOfHundredNanosecondsAndZeroWhenMissing)
{
    const OrvaxTest::TempFolder folder("filetime");
    const std::filesystem::path& dir = folder.Path();
    std::string file = (dir / "a.txt").string();
    std::ofstream(file) << "x";
    // utimes takes the access time first and the modification time second; the two differ so that
    // reading the wrong one fails.
    timeval times[2] = {{1000, 0}, {1000, 500000}};  // modified 1000.5 s after the epoch
    ASSERT_EQ(utimes(file.c_str(), times), 0);
    // 1000.5 s at 10,000,000 ticks a second is 10,005,000,000, counted from the Unix epoch.
    EXPECT_EQ(GetFileWriteTime(file), 10'005'000'000u);
    std::string backslashed = file;
    backslashed[backslashed.rfind('/')] = '\\';
    EXPECT_EQ(GetFileWriteTime(backslashed), 10'005'000'000u);
    EXPECT_EQ(GetFileWriteTime((dir / "missing").string()), 0u);
}

TEST(MessageBox, HeadlessBoxBecomesALogAndStandardErrorLine)
{
    ASSERT_TRUE(IsHeadless()) << "the tests run with ORVAX_HEADLESS=1";
    testing::internal::CaptureStderr();
    ShowMessageBox("Could not open Resource", "Code 0xFFFF, Dialog not displayed");
    // The caption comes before the text, the reverse of the argument order.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Code 0xFFFF, Dialog not displayed: Could not open Resource\n");
    const auto& log = Orvax::Console::ConsoleD::GetInstance().GetLog();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log[log.size() - 1], "Code 0xFFFF, Dialog not displayed: Could not open Resource");
}
