#pragma once
// The engine's log lines in a window, filtered by subsystem and by level. Lines are read as they arrive
// (each once), so a long log costs nothing per frame but the lines on screen.
#include <cstddef>
#include <set>
#include <string>
#include <vector>

namespace Game::Editor {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

/// A line's level, from what it says: the engine reports problems in words ("Cannot ...", "could not ...",
/// "... skipped"), not with a level of their own.
LogLevel LevelOfLine(const std::string& line);
/// The subsystem a line came from ("General" for lines written without one).
std::string SubsystemOfLine(std::size_t index);

class LogPanel {
public:
    /// Reads the lines written since the last call.
    void Catch();
    void Draw();

    /// Only lines of this subsystem (empty: all) at this level or above.
    void SetFilter(const std::string& subsystem, LogLevel least);
    /// The log indices the filter lets through, oldest first.
    const std::vector<std::size_t>& GetShown() const { return mShown; }
    const std::set<std::string>& GetSubsystems() const { return mSubsystems; }

private:
    bool Passes(std::size_t index) const;
    void Refilter();

    std::size_t mRead = 0;
    std::vector<std::size_t> mShown;
    std::vector<LogLevel> mLevels;
    std::set<std::string> mSubsystems;
    std::string mSubsystem;
    LogLevel mLeast = LogLevel::Info;
    bool mFollow = true;
};

}  // namespace Game::Editor
