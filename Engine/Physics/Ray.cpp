/*
 * Forwards ray casts against segments, rectangles and circles to the free cast functions and hands
 * back their result unchanged. Each shape has two forms, one with the ray passed in and one that
 * uses the object's own origin and direction.
 */
#include "Physics/Ray.h"

#include <imgui.h>

#include "Physics/RayCasts.h"

namespace Orvax::Math {
Ray::Ray() { SetTickActive(false); }

float Ray::RayCastLine(const glm::vec3& o, const glm::vec3& d, const Path::LineSegment2D& segment, glm::vec3& out) const
{
    return CastRayAtLine(o, d, segment, out);
}

float Ray::RayCastRect(const glm::vec3& o, const glm::vec3& d, const Transform& rect, glm::vec3& out) const
{
    return CastRayAtRect(o, d, rect, out);
}

float Ray::RayCastCircle(const glm::vec3& o, const glm::vec3& d, const glm::vec3& center, float radius,
                         glm::vec3& out) const
{
    return CastRayAtCircle(o, d, center, radius, out);
}

float Ray::RayCastLine(const Path::LineSegment2D& segment, glm::vec3& out) const
{
    return CastRayAtLine(origin, direction, segment, out);
}

float Ray::RayCastRect(const Transform& rect, glm::vec3& out) const
{
    return CastRayAtRect(origin, direction, rect, out);
}

float Ray::RayCastCircle(const glm::vec3& center, float radius, glm::vec3& out) const
{
    return CastRayAtCircle(origin, direction, center, radius, out);
}

// Edits the three floats that start at direction.x in place; equal limits of zero mean no
// clamping, and the vector is not normalised here.
void Ray::DrawProperties() { ImGui::DragFloat3("DIRECTION", &direction.x, 1.0f, 0.0f, 0.0f, "%.3f"); }
}  // namespace Orvax::Math
