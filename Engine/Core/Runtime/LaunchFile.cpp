#include "Core/Runtime/LaunchFile.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "Assets/ResourceManager.h"
#include "Core/Foundation/ConsoleD.h"
#include "Core/Foundation/JsonFile.h"
#include "Platform/FileSystemPath.h"

namespace Orvax::System {

namespace {

void ReportLaunchProblem(const std::string& file, const std::string& problem)
{
    Console::ConsoleD::GetInstance().Log("%s: %s; running with an empty world", file.c_str(), problem.c_str());
    std::fprintf(stderr, "%s: %s; running with an empty world\n", file.c_str(), problem.c_str());
}

/// The file's JSON document; none when it cannot be opened (silently) or is not valid JSON (reported).
std::optional<nlohmann::json> ReadJsonFile(const std::string& file)
{
    JsonFile read = Orvax::ReadJsonFile(Platform::ToSystemPath(file));
    if (read.opened && !read.document)
        ReportLaunchProblem(file, "not valid JSON");
    return std::move(read.document);
}

/// The text under key; none (reported) when the document has no such key or it is not a string.
std::optional<std::string> ReadTextKey(const nlohmann::json& document, const char* key, const std::string& file)
{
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

void UseProjectContent(const std::string& projectFile)
{
    std::size_t separator = Platform::LastSeparator(projectFile);
    std::string root =
        (separator == std::string::npos ? std::string() : projectFile.substr(0, separator)) + "//Content";
    try {
        ResourceManager::GetInstance().SetProjectPath(root.c_str());
    } catch (const std::exception& e) {
        ReportLaunchProblem(projectFile, "its content folder \"" + root + "\" cannot be used (" + e.what() + ")");
    }
}

std::optional<ProjectLaunch> ReadLaunchFiles(const std::string& launchFile)
{
    std::optional<nlohmann::json> launch = ReadJsonFile(launchFile);
    if (!launch)
        return std::nullopt;
    std::optional<std::string> projectFile = ReadTextKey(*launch, "Startup Project", launchFile);
    if (!projectFile)
        return std::nullopt;
    std::optional<nlohmann::json> project = ReadJsonFile(*projectFile);
    if (!project)
        return std::nullopt;
    return ProjectLaunch{*projectFile, ReadTextKey(*project, "GameLevel", *projectFile)};
}

}  // namespace Orvax::System
