/*
 * Derives a segment's normal, angles, plane distance and surface type from its end points when it
 * is constructed. The free functions use the stored normal and plane distance to tell on which
 * side of a segment a point lies, and Debug draws the segment with its normal.
 */
#include "Path/LineSegment2D.h"

#include <cmath>

#include "Graphics/DebugShapes.h"

namespace Orvax::Path {
namespace {
constexpr float kHalfPi = 1.5707964f;
constexpr float kFloorSlope = 0.25f;
constexpr float kCeilSlope = -0.1f;

int ClassifySurface(float normalAngle)
{
    const float s = sinf(normalAngle);
    // For a unit normal the sine is its y part. A level segment running towards +x gives 1 and is
    // Floor, or -1 and Ceil when flipped; a vertical one gives about 0 and is Wall.
    if (s > kFloorSlope)
        return Floor;
    if (s > kCeilSlope)
        return Wall;
    return Ceil;
}

glm::vec3 LeftNormal(const glm::vec3& a, const glm::vec3& b)
{
    const float dx = b.x - a.x;
    const float dy = b.y - a.y;
    const float planar = std::sqrt(dx * dx + dy * dy);
    // Coincident end points (or a non-finite one) have no direction to face.
    if (!(planar > 0.0f) || !std::isfinite(planar))
        return glm::vec3(0.0f);
    return glm::vec3(-dy / planar, dx / planar, 0.0f);
}
}  // namespace

LineSegment2D::LineSegment2D(const glm::vec3& a, const glm::vec3& b, bool flip)
    : start(a), end(b), normal(LeftNormal(a, b)), flipped(flip)
{
    // Flipping comes first because angle, rotation, plane distance and type all follow the final
    // normal.
    if (flip)
        normal = -normal;
    normalAngle = atan2f(normal.y, normal.x);
    rotation = normalAngle - kHalfPi;
    length = glm::length(b - a);
    planeDistance = glm::dot(normal, a);
    type = ClassifySurface(normalAngle);
}

void LineSegment2D::Debug() const
{
    const Graphics::Color blue(0.0f, 0.0f, 1.0f, 1.0f);
    const Graphics::Color yellow(1.0f, 1.0f, 0.0f, 1.0f);
    const glm::vec3 middle = (start + end) * 0.5f;
    if (highlighted) {
        const float planarLength = glm::length(glm::vec2(end - start));
        Physics::DebugShapes::OrientedRect(middle, glm::vec2(planarLength, 50.0f), rotation, blue);
    }
    Physics::DebugShapes::Circle(start, 10.0f, yellow);
    Physics::DebugShapes::Line(start, end, yellow);
    Physics::DebugShapes::Line(middle, middle + normal * 50.0f, yellow);
}

float StaticPointToStaticLineSegment(const glm::vec3& p, LineSegment2D* s)
{
    return glm::dot(s->normal, p) - s->planeDistance;
}

bool PointInLineSegments(const glm::vec3& p, LineSegment2D* s, size_t count)
{
    for (size_t i = 0; i < count; ++i) {
        // Points on a plane count as inside, and the negated test also rejects NaN distances. The
        // planes are unbounded, so the segments should bound a convex area with outward normals; a
        // count of 0 accepts any point.
        if (!(StaticPointToStaticLineSegment(p, s + i) <= 0.0f))
            return false;
    }
    return true;
}
}  // namespace Orvax::Path
