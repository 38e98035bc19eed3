#pragma once

#include <glm/glm.hpp>

// The one seam through which physics and path geometry draw their debug outlines.
namespace Orvax::Physics::DebugShapes
{
    void Line(const glm::vec3& a, const glm::vec3& b, const glm::vec4& color);
    void OrientedRect(const glm::vec3& center, const glm::vec2& size, float angle, const glm::vec4& color);
    void Circle(const glm::vec3& center, float radius, const glm::vec4& color);
}
