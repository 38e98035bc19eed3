/*
 * Checks how the console formats lines, where it sends them, and the error reports that end up in
 * it. The console is one shared instance, and the tests read its log back after each call. Two
 * tests expect an exact number of lines, which holds only if nothing was logged earlier in the
 * same process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>

#include <unistd.h>

#include <glm/vec2.hpp>

#include "Core/Debugging.h"
#include "Core/Foundation/ConsoleD.h"
#include "Platform/MessageBox.h"

using Orvax::Console::ConsoleD;

namespace {
std::string LastLine()
{
    const auto& log = ConsoleD::GetInstance().GetLog();
    return log.empty() ? std::string() : log[log.size() - 1];
}
}  // namespace

// An unknown directive loses its percent sign, prints its letter and uses up no argument: in the
// last call %q becomes q, and the 7 is still there for %i. A single percent sign at the end is
// dropped, and a null string prints as (null).
TEST(ConsoleD, FormatsItsDirectives)
{
    ConsoleD& console = ConsoleD::GetInstance();
    console.Log("%i items, %b", 3, true);
    EXPECT_EQ(LastLine(), "3 items, true");
    console.Log("100%% sure");
    EXPECT_EQ(LastLine(), "100% sure");
    console.Log("%v", glm::vec2(1.0f, 2.0f));
    EXPECT_EQ(LastLine(), "(x:1.000000, y:2.000000)");
    console.Log("%f|%b|%s", 0.5f, false, "text");
    EXPECT_EQ(LastLine(), "0.500000|false|text");
    console.Log("name %s!", static_cast<const char*>(nullptr));
    EXPECT_EQ(LastLine(), "name (null)!");
    console.Log("%q then %i, trailing %", 7);
    EXPECT_EQ(LastLine(), "q then 7, trailing ");
    EXPECT_EQ(console.GetLog().size(), 6u) << "one line per call";
}

TEST(Debugging, AssertBlockReportNamesThePositionAsItHasAlwaysRead)
{
    std::vector<Orvax::Platform::MessageBoxCall> boxes;
    // The sink receives the call in place of a visible message box. It captures the local vector
    // by reference, so it must be removed before the test returns.
    Orvax::Platform::SetMessageBoxSink([&](const Orvax::Platform::MessageBoxCall& c) { boxes.push_back(c); });
    Orvax::Debugging::_register_line("Game", 42);
    Orvax::Debugging::_print_error();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "ORVAX_ASSERT_BLOCK_ERROR");
    // The text is compared exactly, including the places where two parts join without a space.
    EXPECT_EQ(boxes[0].caption, "block starts at line 42at fileGame");
    EXPECT_EQ(LastLine(), "ORVAX_ASSERT_BLOCK_ERROR: block starts at line 42at fileGame");
    Orvax::Platform::SetMessageBoxSink(nullptr);
}

TEST(Debugging, LastErrorReportEndsTheProcessWithTheErrorCode)
{
    // The statement runs in a child process, so ending it does not end the test run. ENOENT is 2
    // on Linux, and it has to appear both as the exit code and in the message.
    EXPECT_EXIT(
        {
            errno = ENOENT;
            Orvax::Debugging::ShowLastErrorAndExit("Opening the level");
        },
        testing::ExitedWithCode(ENOENT), "Error: Opening the level failed with error 2: No such file or directory");
}

TEST(ConsoleD, LinesGoToStandardErrorWithTheirTagUnlessHiddenAndOrvaxLogKeepsThemAll)
{
    // The process id keeps test processes that run at the same time from writing to the same file.
    const std::string file = testing::TempDir() + "orvax-console-" + std::to_string(getpid()) + ".log";
    ConsoleD& console = ConsoleD::GetInstance();
    console.SetLogFile(file);
    testing::internal::CaptureStderr();
    console.Log("shown %i", 1);
    console.LogFrom("Assets", "tagged %d", 2);
    // While the console is hidden, Log writes nothing to standard error but Report still does. The
    // log file receives both, and its lines carry no subsystem tag.
    Orvax::Debugging::HideConsole();
    console.Log("hidden");
    console.Report("Levels", "reported %d", 3);
    // The hidden state belongs to the shared console output, so it is switched back. The next line
    // shows that Report still prints once and not twice.
    Orvax::Debugging::ShowConsole();
    console.Report("Levels", "reported once %d", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "shown 1\n[Assets] tagged 2\n[Levels] reported 3\n[Levels] reported once 4\n");

    std::ifstream in(file);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "shown 1\ntagged 2\nhidden\nreported 3\nreported once 4\n");
    std::remove(file.c_str());
}

// The subsystem is stored beside the text under the same index, not inside it. An index past the
// last line gives an empty name instead of failing.
TEST(ConsoleD, LogFromKeepsTheTextAndTagsTheLineWithItsSubsystem)
{
    ConsoleD& console = ConsoleD::GetInstance();
    console.Log("plain %i", 1);
    console.LogFrom("Assets", "Cannot read \"%s\": %d", "a.olevel", 17);
    const auto& log = console.GetLog();
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1], "Cannot read \"a.olevel\": 17") << "printf formatting, text unchanged";
    EXPECT_EQ(console.GetSubsystem(1), "Assets");
    EXPECT_EQ(console.GetSubsystem(0), "") << "a plain line has no subsystem";
    EXPECT_EQ(console.GetSubsystem(5), "") << "past the end";
}
