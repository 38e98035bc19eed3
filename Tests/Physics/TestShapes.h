#pragma once
// Shape builders shared by the geometry tests.
#include <glm/vec3.hpp>

#include "Core/Foundation/Transform.h"

namespace OrvaxTest {

/// A rectangle of size w x h centred at `centre`, turned by `rotation` radians.
inline Orvax::Math::Transform Rect(glm::vec3 centre, float w, float h, float rotation)
{
    Orvax::Math::Transform t;
    t.position = centre;
    t.scale = {w, h, 1};
    t.rotation = rotation;
    return t;
}

}  // namespace OrvaxTest
