/*
 * Snapshots a game object through the world's serialiser, into a local first because g may be this
 * archetype.
 */
#include "Core/Archetype.h"

#include "Core/World.h"

namespace Orvax {

void Archetype::InitializeFrom(const GameObject& g)
{
    mType = "Arch";
    nlohmann::json description;
    World::GetInstance().SerializeGameObject(&g, description);
    mDescription = std::move(description);
}

}  // namespace Orvax
