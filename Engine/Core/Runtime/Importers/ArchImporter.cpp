#include "Core/Runtime/Importers/ArchImporter.h"

#include "Assets/AssetLog.h"
#include "Core/Archetype.h"
#include "Core/Runtime/Importers/SceneFileReading.h"
#include "Core/SceneProblems.h"
#include "Core/Space.h"
#include "Core/World.h"

namespace Orvax::Assets::Importers {

IResource* ArchImporter::Import(const char* path)
{
    if (RefuseWhileReadingScene(path))
        return nullptr;
    std::optional<nlohmann::json> description = ReadSceneFile(path);
    if (!description)
        return nullptr;
    // Instances go to the world's first space, which then owns the object.
    Space* space = World::GetInstance().GetSpace(0);
    if (space == nullptr) {
        LogAssetProblem("The archetype \"%s\" was not spawned: the world has no space", path);
        return nullptr;
    }
    // Spawned before it is read, so that its components register with the space they draw in.
    SceneReadScope read(path);  // names the file in what its objects and components report
    GameObject* instance = space->SpawnObject(new Archetype());
    try {
        World::GetInstance().FetchGameObject(instance, *description);
    } catch (const std::exception& error) {
        LogAssetProblem("Cannot read the archetype \"%s\": %s", path, error.what());
        space->RemoveObject(instance);
    }
    return nullptr;
}

}  // namespace Orvax::Assets::Importers
