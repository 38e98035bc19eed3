#pragma once
// The launch file ("Config/launch.ini", key "Startup Project") and the project file it names (key
// "GameLevel"). The launch file is taken from the working directory, or else from beside the executable.
// A file that is missing, is not JSON, or lacks its key or holds something else than a text there is
// reported in the log and on standard error; the engine then runs with an empty world.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace Orvax::System {

inline constexpr const char* kLaunchFile = "Config/launch.ini";

struct ProjectLaunch {
    std::string projectFile;
    std::optional<std::string> firstLevel;  // none when the project file has no usable "GameLevel"
};

/// The folders the launch file is looked for in, in order: the working directory, then the executable's.
std::vector<std::filesystem::path> LaunchFolders();
/// Moves into the first of LaunchFolders that holds the launch file, so that the project it names and the
/// engine content beside it are found from there. Answers whether one held it (nothing moves otherwise).
bool EnterLaunchFolder();

/// The project the launch file names; none when either file is missing or unusable.
std::optional<ProjectLaunch> ReadLaunchFiles(const std::string& launchFile);
/// The project's content folder (beside the project file) becomes the resource manager's project path.
void UseProjectContent(const std::string& projectFile);

}  // namespace Orvax::System
