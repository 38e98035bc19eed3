#pragma once

#include <glm/glm.hpp>

#include "Graphics/Color.h"

// The one seam through which physics and path geometry draw their debug outlines: the pipeline's
// debug lines, drawn with the next frame. Nothing is drawn while no pipeline exists (tests, tools).
namespace Orvax::Physics::DebugShapes {
void Line(const glm::vec3& a, const glm::vec3& b, const Graphics::Color& color);
void OrientedRect(const glm::vec3& center, const glm::vec2& size, float angle, const Graphics::Color& color);
void Circle(const glm::vec3& center, float radius, const Graphics::Color& color);
}  // namespace Orvax::Physics::DebugShapes
