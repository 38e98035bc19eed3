/*
 * Live scopes form a stack linked through mOuter, with innermost as its top. A reported problem is
 * prefixed, logged and counted by that top scope alone, so an outer scope's count leaves out what
 * a nested one received.
 */
#include "Core/SceneProblems.h"

#include <utility>

#include "Core/Foundation/ConsoleD.h"

namespace Orvax {

namespace {

SceneReadScope* innermost = nullptr;

bool StartsWith(const std::string& text, const char* start) { return text.rfind(start, 0) == 0; }

}  // namespace

SceneReadScope::SceneReadScope(std::string file, bool quiet) : mFile(std::move(file)), mQuiet(quiet), mOuter(innermost)
{
    innermost = this;
}

// Scopes must end in reverse order of creation, or innermost would be left pointing at a dead one.
SceneReadScope::~SceneReadScope() { innermost = mOuter; }

void ReportSceneProblem(const std::string& where, const std::string& what)
{
    std::string line = where.empty() ? what : where + ": " + what;
    if (innermost == nullptr) {
        Console::ConsoleD::GetInstance().Log("%s", line.c_str());
        return;
    }
    line = innermost->mFile + ": " + line;
    if (!innermost->mQuiet)
        Console::ConsoleD::GetInstance().Log("%s", line.c_str());
    // Quiet scopes count too; line is given away only here, after the logging that needs it.
    if (innermost->mProblems++ == 0)
        innermost->mFirstProblem = std::move(line);
}

std::string DescribeReadError(const std::exception& error)
{
    std::string text = error.what();
    if (StartsWith(text, "[json.exception.")) {
        const std::size_t end = text.find("] ");
        if (end != std::string::npos)
            text.erase(0, end + 2);
    }
    // The library quotes keys with apostrophes; the rest of our messages use double quotes.
    if (StartsWith(text, "key '")) {
        // In "key 'X' not found" index 4 is the opening apostrophe, so the search for the closing
        // one starts at 5.
        const std::size_t close = text.find('\'', 5);
        if (close != std::string::npos) {
            text[4] = '"';
            text[close] = '"';
        }
    }
    return text;
}

}  // namespace Orvax
