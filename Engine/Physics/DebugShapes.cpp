#include "Physics/DebugShapes.h"

namespace Orvax::Physics::DebugShapes
{
    // Drawn through the pipeline's debug lines once the pipeline exists.
    void Line(const glm::vec3&, const glm::vec3&, const glm::vec4&) {}
    void OrientedRect(const glm::vec3&, const glm::vec2&, float, const glm::vec4&) {}
    void Circle(const glm::vec3&, float, const glm::vec4&) {}
}
