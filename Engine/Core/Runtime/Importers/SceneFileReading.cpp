/*
 * Shared first steps of the importers that act on the world: refusing a file named in the middle
 * of a scene read, and parsing its JSON.
 */
#include "Core/Runtime/Importers/SceneFileReading.h"

#include "Assets/AssetLog.h"
#include "Core/Foundation/JsonFile.h"
#include "Core/World.h"
#include "Platform/FileSystemPath.h"

namespace Orvax::Assets::Importers {

std::optional<nlohmann::json> ReadSceneFile(const char* path)
{
    JsonFile read = ReadJsonFile(Platform::ToSystemPath(path));
    if (read.opened && !read.document)
        LogAssetProblem("Cannot read \"%s\": %s", path, read.problem.c_str());
    // The document is a member of a local, which a plain return would copy; the move avoids
    // copying the whole JSON tree.
    return std::move(read.document);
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
