#pragma once

#include <glm/vec3.hpp>

#include "Core/Component.h"
#include "Core/Foundation/Transform.h"
#include "Path/LineSegment2D.h"

namespace Orvax::Math {
// A ray that game code aims by setting origin and direction. Each cast returns the ray
// parameter t of the hit (hit point = origin + t * direction) and writes the point to out;
// a negative result means no hit in front of the origin. Casts are const and keep no state.
class Ray : public Component {
public:
    Ray();

    float RayCastLine(const glm::vec3& origin, const glm::vec3& direction, const Path::LineSegment2D& segment,
                      glm::vec3& out) const;
    float RayCastRect(const glm::vec3& origin, const glm::vec3& direction, const Transform& rect, glm::vec3& out) const;
    float RayCastCircle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius,
                        glm::vec3& out) const;

    // The same from this ray's own origin and direction.
    float RayCastLine(const Path::LineSegment2D& segment, glm::vec3& out) const;
    float RayCastRect(const Transform& rect, glm::vec3& out) const;
    float RayCastCircle(const glm::vec3& center, float radius, glm::vec3& out) const;

    void DrawProperties() override;

    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f};
};
}  // namespace Orvax::Math
