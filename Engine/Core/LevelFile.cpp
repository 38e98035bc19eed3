#include "Core/LevelFile.h"

#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Platform/FileSystemPath.h"
#include "Platform/MessageBox.h"

namespace Orvax {

namespace {

void ShowCannotLoadLevel()
{
    Platform::ShowMessageBox("Cannot Load Level",
                             "Check that file is not corrupted and that you selected a proper file");
}

}  // namespace

nlohmann::json ReadLevelSpaces(const std::string& path)
{
    JsonFile read = ReadJsonFile(Platform::ToSystemPath(path));
    if (!read.document) {
        if (read.opened)
            Console::ConsoleD::GetInstance().Log("Cannot load the level \"%s\": %s", path.c_str(),
                                                 read.problem.c_str());
        ShowCannotLoadLevel();
        return nlohmann::json::array();
    }
    nlohmann::json& level = *read.document;
    if (!level.is_object())
        return nlohmann::json::array();
    auto spaces = level.find("Spaces");
    return spaces != level.end() && spaces->is_array() ? std::move(*spaces) : nlohmann::json::array();
}

}  // namespace Orvax
