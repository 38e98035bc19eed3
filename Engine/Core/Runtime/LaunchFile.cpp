/*
 * Finds the launch file, reads the project it names and points the resource manager at that
 * project's content. EnterLaunchFolder has to run before ReadLaunchFiles, because relative paths
 * are opened from the working directory it may change. The ProjectLaunch that comes back supplies
 * the project file for UseProjectContent. Problems are reported here and answered with an empty
 * result, so callers need no exception handling for a missing file or key.
 */
#include "Core/Runtime/LaunchFile.h"

#include <system_error>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Platform/ExecutablePath.h"
#include "Platform/FileSystemPath.h"

namespace Orvax::System {

namespace {

void ReportLaunchProblem(const std::string& file, const std::string& problem)
{
    Console::ConsoleD::GetInstance().Report("", "%s: %s; running with an empty world", file.c_str(), problem.c_str());
}

std::filesystem::path WorkingDirectory()
{
    // The error_code form does not throw; on failure the path is empty.
    std::error_code error;
    return std::filesystem::current_path(error);
}

/// "looked in "a" and "b"", for a launch file that is nowhere.
std::string PlacesLookedIn()
{
    std::string places;
    // The first folder opens the sentence and a later one continues it, so a single folder gives
    // just: looked in "a/Config/launch.ini".
    for (const std::filesystem::path& folder : LaunchFolders())
        places += (places.empty() ? "looked in \"" : " and \"") + (folder / kLaunchFile).string() + "\"";
    return places;
}

/// The file's JSON document; none when it cannot be opened or is not valid JSON (both reported).
std::optional<nlohmann::json> ReadJsonFile(const std::string& file, const std::string& whenMissing)
{
    // Qualified because the function being defined has the same name and would hide the one from
    // JsonFile.h.
    JsonFile read = Orvax::ReadJsonFile(Platform::ToSystemPath(file));
    if (!read.opened)
        ReportLaunchProblem(file, "cannot be opened (" + whenMissing + ")");
    else if (!read.document)
        ReportLaunchProblem(file, "not valid JSON");
    return std::move(read.document);
}

/// The text under key; none (reported) when the document has no such key or it is not a string.
std::optional<std::string> ReadTextKey(const nlohmann::json& document, const char* key, const std::string& file)
{
    // The type is tested first, so valid JSON that is an array or a number is reported as lacking
    // the key.
    if (!document.is_object() || !document.contains(key)) {
        ReportLaunchProblem(file, std::string("no \"") + key + "\" key");
        return std::nullopt;
    }
    if (!document[key].is_string()) {
        ReportLaunchProblem(file, std::string("\"") + key + "\" is not a text");
        return std::nullopt;
    }
    return document[key].get<std::string>();
}

}  // namespace

std::vector<std::filesystem::path> LaunchFolders()
{
    std::vector<std::filesystem::path> folders{WorkingDirectory()};
    const std::filesystem::path beside = Platform::ExecutableDirectory();
    std::error_code error;
    // Started from its own folder, the engine gets one entry, not two. If the comparison fails it
    // answers false, and the executable's folder is still added.
    if (!beside.empty() && !std::filesystem::equivalent(folders.front(), beside, error))
        folders.push_back(beside);
    return folders;
}

bool EnterLaunchFolder()
{
    for (const std::filesystem::path& folder : LaunchFolders()) {
        std::error_code error;
        if (!std::filesystem::is_regular_file(folder / kLaunchFile, error))
            continue;
        // No move and no log line are needed when the file is in the working directory already.
        if (folder != WorkingDirectory()) {
            std::filesystem::current_path(folder, error);
            // A folder that cannot be entered counts as not holding the file, and the next one is
            // tried.
            if (error)
                continue;
            Console::ConsoleD::GetInstance().Log(
                "No %s in the working directory: running from \"%s\" beside the engine", kLaunchFile,
                folder.string().c_str());
        }
        return true;
    }
    return false;
}

void UseProjectContent(const std::string& projectFile)
{
    std::size_t separator = Platform::LastSeparator(projectFile);
    // For "Games/Demo/demo.json" the last separator is at 10, which gives "Games/Demo//Content".
    std::string root =
        (separator == std::string::npos ? std::string() : projectFile.substr(0, separator)) + "//Content";
    try {
        // An exception from here is reported and goes no further, so start-up carries on without
        // the content folder.
        ResourceManager::GetInstance().SetProjectPath(root.c_str());
    } catch (const std::exception& e) {
        ReportLaunchProblem(projectFile, "its content folder \"" + root + "\" cannot be used (" + e.what() + ")");
    }
}

std::optional<ProjectLaunch> ReadLaunchFiles(const std::string& launchFile)
{
    std::optional<nlohmann::json> launch = ReadJsonFile(launchFile, PlacesLookedIn());
    if (!launch)
        return std::nullopt;
    std::optional<std::string> projectFile = ReadTextKey(*launch, "Startup Project", launchFile);
    if (!projectFile)
        return std::nullopt;
    std::optional<nlohmann::json> project =
        ReadJsonFile(*projectFile, "named by " + launchFile + " in \"" + WorkingDirectory().string() + "\"");
    if (!project)
        return std::nullopt;
    // A project without a usable level still counts as a launch: only firstLevel stays empty.
    return ProjectLaunch{*projectFile, ReadTextKey(*project, "GameLevel", *projectFile)};
}

}  // namespace Orvax::System
