#pragma once

#include <typeinfo>

#include "Core/GameObject.h"

namespace Orvax::Physics {
// The first component of owner whose type is T or derives from T, as GameObject::GetComponent<T>
// answers, with the run-time cast skipped for components whose exact type settles it: the
// collision pass asks this for every collider at list upkeep. Type records are compared by
// address; one that differs (a type seen through the game module) falls back to the cast.
template <typename T, typename Unrelated>
T* FindComponent(GameObject* owner)
{
    for (std::size_t k = 0; k < owner->GetComponentCount(); ++k) {
        Component* c = owner->GetComponent(k);
        const std::type_info* type = &typeid(*c);
        if (type == &typeid(T))
            return static_cast<T*>(c);
        if (type == &typeid(Unrelated))
            continue;
        if (T* match = dynamic_cast<T*>(c))
            return match;
    }
    return nullptr;
}
}  // namespace Orvax::Physics
