#pragma once

#include <glm/glm.hpp>

#include "Core/Foundation/Transform.h"
#include "Path/LineSegment2D.h"

// Ray casts of origin + t * direction. Each returns the ray parameter t of the hit and writes the
// hit point to out; a negative result means no hit in front of the origin. A zero direction, a
// zero-size target or any NaN input gives -1 and leaves out untouched.
namespace Orvax::Math {
float CastRayAtLine(const glm::vec3& origin, const glm::vec3& direction, const Path::LineSegment2D& segment,
                    glm::vec3& out);
// A ray from inside the rectangle hits the side it leaves through.
float CastRayAtRect(const glm::vec3& origin, const glm::vec3& direction, const Transform& rect, glm::vec3& out);
// A circle behind the origin gives the non-positive parameter of its nearer crossing, with out written.
float CastRayAtCircle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius,
                      glm::vec3& out);
}  // namespace Orvax::Math
