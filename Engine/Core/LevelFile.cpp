#include "Core/LevelFile.h"

#include <chrono>
#include <future>
#include <system_error>

#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Platform/EventPump.h"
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

// The parse of a level of a million objects takes seconds: the window pumps its events meanwhile.
JsonFile ReadAnsweringTheWindow(const std::filesystem::path& file)
{
    std::future<JsonFile> reading;
    try {
        reading = std::async(std::launch::async, [file] { return ReadJsonFile(file); });
    } catch (const std::system_error&) {
        return ReadJsonFile(file);  // no thread to spare: read here
    }
    while (reading.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
        Platform::KeepWindowResponsive();
    return reading.get();
}

}  // namespace

nlohmann::json ReadLevelSpaces(const std::string& path, bool quiet)
{
    JsonFile read = ReadAnsweringTheWindow(Platform::ToSystemPath(path));
    if (!read.document) {
        if (!quiet)
            ReportUnreadableLevel(path, read.problem);
        return nlohmann::json::array();
    }
    nlohmann::json& level = *read.document;
    Console::ConsoleD& console = Console::ConsoleD::GetInstance();
    if (!level.is_object()) {
        if (!quiet)
            console.Log("%s: the level is no JSON object; nothing is loaded", path.c_str());
        return nlohmann::json::array();
    }
    auto spaces = level.find("Spaces");
    if (spaces == level.end() || spaces->is_null())
        return nlohmann::json::array();
    if (spaces->is_array())
        return std::move(*spaces);
    if (!quiet)
        console.Log("%s: key \"Spaces\": type must be array, but is %s; nothing is loaded", path.c_str(),
                    spaces->type_name());
    return nlohmann::json::array();
}

}  // namespace Orvax
