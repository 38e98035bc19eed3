#include "Core/LevelFile.h"

#include <fstream>

#include "Core/Foundation/ConsoleD.h"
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
    std::ifstream file(Platform::ToSystemPath(path));
    if (!file.is_open()) {
        ShowCannotLoadLevel();
        return nlohmann::json::array();
    }
    nlohmann::json level;
    try {
        level = nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        Console::ConsoleD::GetInstance().Log("Cannot load the level \"%s\": %s", path.c_str(), error.what());
        ShowCannotLoadLevel();
        return nlohmann::json::array();
    }
    if (!level.is_object())
        return nlohmann::json::array();
    auto spaces = level.find("Spaces");
    return spaces != level.end() && spaces->is_array() ? std::move(*spaces) : nlohmann::json::array();
}

}  // namespace Orvax
