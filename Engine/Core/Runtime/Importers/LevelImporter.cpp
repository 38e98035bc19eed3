/*
 * Turns the import of a level file into a level change, which the level manager carries out in its
 * own update.
 */
#include "Core/Runtime/Importers/LevelImporter.h"

#include "Core/Runtime/Importers/SceneFileReading.h"
#include "Core/Runtime/LevelManager.h"
#include "Core/World.h"

namespace Orvax::Assets::Importers {

IResource* LevelImporter::Import(const char* path)
{
    // Comes first, so that a refused file leaves the current level untouched.
    if (RefuseWhileReadingScene(path))
        return nullptr;
    World::GetInstance().ClearLevel(false);
    LevelManager::GetInstance().TransitionToLevel(path);
    return nullptr;
}

}  // namespace Orvax::Assets::Importers
