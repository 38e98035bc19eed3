#include "Core/Runtime/Importers/SceneFileReading.h"

#include <fstream>

#include "Assets/AssetLog.h"
#include "Core/World.h"
#include "Platform/FileSystemPath.h"

namespace Orvax::Assets::Importers {

std::optional<nlohmann::json> ReadSceneFile(const char* path)
{
    std::ifstream file(Platform::ToSystemPath(path));
    if (!file.is_open())
        return std::nullopt;
    try {
        return nlohmann::json::parse(file);
    } catch (const nlohmann::json::parse_error& error) {
        LogAssetProblem("Cannot read \"%s\": %s", path, error.what());
        return std::nullopt;
    }
}

bool RefuseWhileReadingScene(const char* path)
{
    if (!World::GetInstance().IsReadingScene())
        return false;
    LogAssetProblem(
        "\"%s\" is a level, space or archetype file, named where a component expects an asset; "
        "it is not loaded",
        path);
    return true;
}

}  // namespace Orvax::Assets::Importers
