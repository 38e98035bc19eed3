/*
 * Clears the current level before the transition to the new one, and returns null so that no
 * record is registered.
 */
#include "Assets/Importers/LevelImporter.h"

#include "Core/LevelManager.h"
#include "Core/World.h"

namespace Orvax::Assets::Importers {

IResource* LevelImporter::Import(const char* path)
{
    World::GetInstance().ClearLevel(false);
    LevelManager::GetInstance().TransitionToLevel(path);
    return nullptr;
}

}  // namespace Orvax::Assets::Importers
