#pragma once
// The collision pass written plainly, every pair in turn: the reference the broad phase must
// match exactly. Shared by the equivalence test and the collision benchmark.
#include "Physics/CollisionSystem.h"

namespace PhysicsTest {
inline void AllPairsPass(Orvax::Physics::CollisionSystem& system)
{
    system.previousPairs = system.currentPairs;
    system.currentPairs.clear();
    for (std::size_t i = 0; i < system.dynamicColliders.size(); ++i) {
        for (std::size_t j = i + 1; j < system.dynamicColliders.size(); ++j)
            system.CollideAndResolve(system.dynamicColliders[i], system.dynamicColliders[j]);
        for (std::size_t s = 0; s < system.staticColliders.size(); ++s)
            system.CollideAndResolve(system.dynamicColliders[i], system.staticColliders[s]);
    }
    system.BroadcastCollisions();
    system.CheckLists();
}
}  // namespace PhysicsTest
