#include "Physics/ShapeTests.h"

#include <cmath>

#include "Physics/Internal/StaticShapeTests.h"

namespace Orvax::Physics {
using StaticShapes::ClampLowThenHigh;
using StaticShapes::ClosestPointWithin;
using StaticShapes::HasRadius;
using StaticShapes::HasSize;

glm::vec3 RotateXY(const glm::vec3& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return glm::vec3(v.x * c - v.y * s, v.x * s + v.y * c, v.z);
}

bool StaticPointToStaticCircle(const glm::vec3& p, const glm::vec3& c, float r)
{
    // The length covers all three components, so a difference in z also keeps point and circle
    // apart.
    return HasRadius(r) && r >= glm::length(c - p);
}

bool StaticPointToStaticRect(const glm::vec3& p, const glm::vec3& c, float w, float h)
{
    return StaticShapes::PointInRect(p, c, w, h);
}

bool StaticPointToOrientedRect(const glm::vec3& p, const glm::vec3& c, float w, float h, float rotation)
{
    if (!HasSize(w, h))
        return false;
    // Turning the offset by the opposite angle lines the rectangle up with the axes. For a 4 by 2
    // rectangle turned 90 degrees, a point 1.5 above the centre becomes local (1.5, 0) and is
    // inside, since 1.5 <= 2.
    const glm::vec3 local = RotateXY(p - c, -rotation);
    return std::fabs(local.x) <= w * 0.5f && std::fabs(local.y) <= h * 0.5f;
}

bool StaticCircleToStaticCircle(const glm::vec3& a, float ra, const glm::vec3& b, float rb)
{
    return StaticShapes::CircleOnCircle(a, ra, b, rb);
}

bool StaticRectToStaticRect(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb)
{
    return StaticShapes::RectOnRect(a, wa, ha, b, wb, hb);
}

bool StaticRectToStaticCirlce(const glm::vec3& a, float w, float h, const glm::vec3& c, float r)
{
    return StaticShapes::RectOnCircle(a, w, h, c, r);
}

bool OrientedRectToStaticCirlce(const glm::vec3& a, float w, float h, float rotation, const glm::vec3& c, float r)
{
    if (!HasSize(w, h) || !HasRadius(r))
        return false;
    // Here z is the difference between the two centres, unlike the axis-aligned version, which
    // uses the circle's z alone.
    const glm::vec3 local = RotateXY(c - a, -rotation);
    const float qx = ClampLowThenHigh(local.x, -w * 0.5f, w * 0.5f);
    const float qy = ClampLowThenHigh(local.y, -h * 0.5f, h * 0.5f);
    return ClosestPointWithin(local.x - qx, local.y - qy, local.z, r);
}

SeparatingAxes ComputeSeparatingAxes(const Math::Transform& a, const Math::Transform& b)
{
    const glm::vec3 d = b.position - a.position;
    SeparatingAxes result;
    result.axis[0] = RotateXY(glm::vec3(a.scale.x * 0.5f, 0.0f, 0.0f), a.rotation);
    result.axis[1] = RotateXY(glm::vec3(0.0f, a.scale.y * 0.5f, 0.0f), a.rotation);
    result.axis[2] = RotateXY(glm::vec3(b.scale.x * 0.5f, 0.0f, 0.0f), b.rotation);
    result.axis[3] = RotateXY(glm::vec3(0.0f, b.scale.y * 0.5f, 0.0f), b.rotation);
    for (int k = 0; k < 4; ++k) {
        // Needs non-zero sizes: a zero half-extent has no direction and the division gives NaN.
        const glm::vec3 n = result.axis[k] / glm::length(result.axis[k]);
        float reach = 0.0f;
        // The rectangle's own second axis is perpendicular and adds about nothing. Two unrotated 2
        // by 2 squares with centres 3 apart in x reach 1 + 1 = 2 on that axis, so the gap is 1 and
        // they are separate; at distance 2 the gap is 0 and they touch.
        for (const glm::vec3& extent : result.axis)
            reach += std::fabs(glm::dot(extent, n));
        result.gap[k] = std::fabs(glm::dot(d, n)) - reach;
    }
    return result;
}

bool OrientedRectToOrientedRect(const Math::Transform& a, const Math::Transform& b)
{
    if (!HasSize(a.scale.x, a.scale.y) || !HasSize(b.scale.x, b.scale.y))
        return false;
    const SeparatingAxes sat = ComputeSeparatingAxes(a, b);
    // Written as "every gap <= 0" so that a NaN gap separates instead of overlapping.
    for (float gap : sat.gap) {
        if (!(gap <= 0.0f))
            return false;
    }
    return true;
}
}  // namespace Orvax::Physics
