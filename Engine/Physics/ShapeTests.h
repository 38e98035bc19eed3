#pragma once

#include <glm/glm.hpp>

#include "Core/Foundation/Transform.h"

// Overlap tests between points, circles, axis-aligned and oriented rectangles in the x-y plane.
// A rectangle is its centre with full width and height; rotations are radians, counter-clockwise.
// Boundaries count as touching. A shape of zero size, or any NaN input, never overlaps anything.
namespace Orvax::Physics {
bool StaticPointToStaticCircle(const glm::vec3& p, const glm::vec3& c, float r);
bool StaticPointToStaticRect(const glm::vec3& p, const glm::vec3& c, float w, float h);
bool StaticPointToOrientedRect(const glm::vec3& p, const glm::vec3& c, float w, float h, float rotation);
bool StaticCircleToStaticCircle(const glm::vec3& a, float ra, const glm::vec3& b, float rb);
bool StaticRectToStaticRect(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb);
// "Cirlce" is the name game code links against.
bool StaticRectToStaticCirlce(const glm::vec3& a, float w, float h, const glm::vec3& c, float r);
bool OrientedRectToStaticCirlce(const glm::vec3& a, float w, float h, float rotation, const glm::vec3& c, float r);
bool OrientedRectToOrientedRect(const Math::Transform& a, const Math::Transform& b);

// The separating-axis figures of two oriented rectangles: the axes a1, a2 (of a), b1, b2 (of b)
// as half-extent vectors, and per axis the gap |d . n| - sum of the four projections.
// The rectangles overlap when no gap is positive.
struct SeparatingAxes {
    glm::vec3 axis[4];
    float gap[4];
};
SeparatingAxes ComputeSeparatingAxes(const Math::Transform& a, const Math::Transform& b);

// x-y of v turned by angle radians (counter-clockwise), z kept.
glm::vec3 RotateXY(const glm::vec3& v, float angle);
}  // namespace Orvax::Physics
