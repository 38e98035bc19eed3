#pragma once
// A world transform: position, rotation in radians about z (counter-clockwise), scale.
#include <glm/vec3.hpp>

namespace Orvax::Math {

struct Transform {
    glm::vec3 position{0.0f};
    float rotation = 0.0f;
    glm::vec3 scale{1.0f};
};

}  // namespace Orvax::Math
