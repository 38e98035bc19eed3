/*
 * Passes debug lines, turned rectangles and circles on to the render pipeline, cutting each 3D
 * point down to its x and y.
 */
#include "Graphics/DebugShapes.h"

#include "Graphics/Pipeline.h"

namespace Orvax::Physics::DebugShapes {
void Line(const glm::vec3& a, const glm::vec3& b, const Graphics::Color& color)
{
    // The pipeline is looked up on each call; a shape sent while there is none is dropped, not
    // kept for later.
    if (Graphics::Pipeline* pipeline = Graphics::Pipeline::Existing())
        pipeline->DrawLine(glm::vec2(a), glm::vec2(b), color);
}

void OrientedRect(const glm::vec3& center, const glm::vec2& size, float angle, const Graphics::Color& color)
{
    if (Graphics::Pipeline* pipeline = Graphics::Pipeline::Existing())
        pipeline->DrawOrientedRect(glm::vec2(center), size, angle, color);
}

void Circle(const glm::vec3& center, float radius, const Graphics::Color& color)
{
    if (Graphics::Pipeline* pipeline = Graphics::Pipeline::Existing())
        pipeline->DrawCircle(glm::vec2(center), radius, color);
}
}  // namespace Orvax::Physics::DebugShapes
