#pragma once
// Problems found while reading a scene document, told in words that say where they lie: the file, the
// space, the object (its position in the file's list and its name), the component and the key, e.g.
//   Levels\Demo.olevel: space "Main", object 3 "Hero", component "RigidBody": key "InvMass" not found
// Each goes to the log once; the reader of a file names it with a SceneReadScope.
#include <cstddef>
#include <exception>
#include <string>

namespace Orvax {

/// Names the file being read for every problem reported while it lives, and counts them. Scopes nest;
/// the innermost one names the file.
class SceneReadScope {
public:
    /// quiet: count the problems without logging them (a second read of a file already reported).
    explicit SceneReadScope(std::string file, bool quiet = false);
    ~SceneReadScope();
    SceneReadScope(const SceneReadScope&) = delete;
    SceneReadScope& operator=(const SceneReadScope&) = delete;

    const std::string& GetFile() const { return mFile; }
    std::size_t GetProblemCount() const { return mProblems; }
    /// The first problem in full, for a message box; empty when there was none.
    const std::string& GetFirstProblem() const { return mFirstProblem; }

private:
    friend void ReportSceneProblem(const std::string& where, const std::string& what);

    std::string mFile;
    bool mQuiet;
    std::size_t mProblems = 0;
    std::string mFirstProblem;
    SceneReadScope* mOuter;
};

/// Logs "<file>: <where>: <what>" (no file part outside a scope).
void ReportSceneProblem(const std::string& where, const std::string& what);

/// The exception's message without the JSON library's "[json.exception...] " tag, and its "key 'X'"
/// written as key "X".
std::string DescribeReadError(const std::exception& error);

}  // namespace Orvax
