/*
 * Reads a space file into a newly spawned space, with problems logged and not thrown to the
 * caller.
 */
#include "Core/Runtime/Importers/SpaceImporter.h"

#include "Assets/AssetLog.h"
#include "Core/Runtime/Importers/SceneFileReading.h"
#include "Core/SceneProblems.h"
#include "Core/Space.h"
#include "Core/World.h"

namespace Orvax::Assets::Importers {

IResource* SpaceImporter::Import(const char* path)
{
    if (RefuseWhileReadingScene(path))
        return nullptr;
    std::optional<nlohmann::json> description = ReadSceneFile(path);
    if (!description)
        return nullptr;
    SceneReadScope read(path);  // names the file in what its objects and components report
    // Spawned only once the file has been parsed, so an unreadable file adds no empty space to the
    // world.
    Space* space = World::GetInstance().SpawnSpace("No Name");
    try {
        World::GetInstance().FetchSpace(space, *description);
    } catch (const std::exception& error) {
        // The space is not removed: what was read before the exception stays in the world.
        LogAssetProblem("The space file \"%s\" was read only in part: %s", path, error.what());
    }
    return nullptr;
}

}  // namespace Orvax::Assets::Importers
