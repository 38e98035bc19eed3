/*
 * Runs the two per-frame passes, Tick and LateTick, over the objects, children and components of
 * the world's spaces. Each pass gives ForEachSpace a lambda that handles one space, while
 * ForEachSpace picks the spaces and keeps the walk open around them. The calls made on the way may
 * spawn objects or clear the level, so the loops inside a space test IsRetired before every step.
 */
#include "Core/Runtime/FramePasses.h"

#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"

namespace Orvax {

namespace {

/// The spaces in list order; their number is read once, before the walk. A level cleared during the
/// walk is deleted only after it.
template <typename Each>
void ForEachSpace(Each each)
{
    // Must live until the last space is done: it is what holds back the deletion of a cleared
    // level.
    WorldWalk walk;
    World& world = World::GetInstance();
    const std::size_t spaceCount = world.GetSpaceCount();
    for (std::size_t s = 0; s < spaceCount; ++s)
        if (Space* space = world.GetSpace(s))
            each(space);
}

}  // namespace

void RunTickPass(float dt)
{
    // A space the game cleared away mid-walk is left at once: the level it held is gone.
    ForEachSpace([dt](Space* space) {
        // With 3 objects at the start, one spawned by object 0 raises the count to 4 and is
        // reached at i = 3 in this same pass.
        for (std::size_t i = 0; i < space->GetObjectCount() && !space->IsRetired(); ++i) {
            GameObject* obj = space->GetObjectById(i);
            if (obj->IsTicking())
                obj->Tick(dt);
            for (std::size_t k = 0; k < obj->GetChildCount() && !space->IsRetired(); ++k) {
                GameObject* child = obj->GetChild(k);
                if (child->IsTicking())
                    child->Tick(dt);
            }
            for (std::size_t c = 0; c < obj->GetComponentCount() && !space->IsRetired(); ++c) {
                Component* component = obj->GetComponent(c);
                if (component->IsTicking())
                    component->Tick(dt);
            }
        }
    });
}

void RunLateTickPass()
{
    ForEachSpace([](Space* space) {
        // Fixed before the loop: if 3 objects become 4 on the way, i still stops at 2.
        const std::size_t objectCount = space->GetObjectCount();
        for (std::size_t i = 0; i < objectCount && !space->IsRetired(); ++i) {
            GameObject* obj = space->GetObjectById(i);
            // The fixed count can outlast the objects it counted, so an index may have nothing
            // behind it.
            if (obj == nullptr || !obj->IsTicking())
                continue;
            const std::size_t childCount = obj->GetChildCount();
            for (std::size_t k = 0; k < childCount && !space->IsRetired(); ++k) {
                GameObject* child = obj->GetChild(k);
                if (child->IsTicking())
                    child->LateTick();
            }
            const std::size_t componentCount = obj->GetComponentCount();
            for (std::size_t c = 0; c < componentCount && !space->IsRetired(); ++c) {
                Component* component = obj->GetComponent(c);
                if (component->IsTicking())
                    component->LateTick();
            }
            // A child's or component's LateTick may have retired the space, and then the object
            // must not be called any more.
            if (!space->IsRetired())
                obj->LateTick();
        }
    });
}

}  // namespace Orvax
