#include "Core/LevelFile.h"

#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Platform/FileSystemPath.h"
#include "Platform/MessageBox.h"

namespace Orvax {

namespace {

// A level change reads its file twice (to import, then for real), and a game may ask again: the same
// problem is told once.
void ReportUnreadableLevel(const std::string& path, const std::string& problem)
{
    if (!Platform::IsNewFailure("level " + path + ": " + problem))
        return;
    Console::ConsoleD::GetInstance().Report("Levels", "Cannot load the level \"%s\": %s", path.c_str(),
                                            problem.c_str());
    Platform::ShowMessageBox("Cannot Load Level",
                             "Check that file is not corrupted and that you selected a proper file");
}

}  // namespace

nlohmann::json ReadLevelSpaces(const std::string& path)
{
    JsonFile read = ReadJsonFile(Platform::ToSystemPath(path));
    if (!read.document) {
        ReportUnreadableLevel(path, read.problem);
        return nlohmann::json::array();
    }
    nlohmann::json& level = *read.document;
    if (!level.is_object())
        return nlohmann::json::array();
    auto spaces = level.find("Spaces");
    return spaces != level.end() && spaces->is_array() ? std::move(*spaces) : nlohmann::json::array();
}

}  // namespace Orvax
