#pragma once
// The launch file ("Config/launch.ini", key "Startup Project") and the project file it names (key
// "GameLevel"). A missing file is passed over silently; one that is not JSON, or lacks its key or holds
// something else than a text there, is reported in the log and on standard error.
#include <optional>
#include <string>

namespace Orvax::System {

struct ProjectLaunch {
    std::string projectFile;
    std::optional<std::string> firstLevel;  // none when the project file has no usable "GameLevel"
};

/// The project the launch file names; none when either file is missing or unusable.
std::optional<ProjectLaunch> ReadLaunchFiles(const std::string& launchFile);
/// The project's content folder (beside the project file) becomes the resource manager's project path.
void UseProjectContent(const std::string& projectFile);

}  // namespace Orvax::System
