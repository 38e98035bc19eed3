#pragma once
// Everything the editor walks over: each object of each space, its children, its components.
#include <unordered_set>

#include "Orvax.h"

namespace Game::Editor {

/// Calls each(object) for every object of every space, then for its children, in world order.
template <typename Each>
void ForEachObject(Each each)
{
    for (Orvax::Space* space : Orvax::World::GetInstance().GetSpaces())
        for (std::size_t i = 0; i < space->GetObjectCount(); ++i) {
            Orvax::GameObject* object = space->GetObjectById(i);
            each(object);
            for (std::size_t k = 0; k < object->GetChildCount(); ++k)
                each(object->GetChild(k));
        }
}

/// Calls each(component) for every component of every object and child, in world order.
template <typename Each>
void ForEachComponent(Each each)
{
    ForEachObject([&each](Orvax::GameObject* object) {
        for (std::size_t c = 0; c < object->GetComponentCount(); ++c)
            each(object->GetComponent(c));
    });
}

/// Whether the world still holds this object: a pointer kept across frames is only used once it is found.
bool WorldHolds(const Orvax::GameObject* object);

}  // namespace Game::Editor
