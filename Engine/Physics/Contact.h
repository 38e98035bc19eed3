#pragma once

#include <glm/glm.hpp>

namespace Orvax::Physics {
// Result of a narrow-phase test. normal * penetration always points from the first shape
// towards the second, which is all that resolution uses.
struct Contact {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float penetration = 0.0f;
};
}  // namespace Orvax::Physics
