#pragma once
// The contacts of unturned shapes, inline: the collision pass makes one for nearly every pair it
// meets. ContactGeneration.h gives them their exported names.
#include <cmath>

#include <glm/glm.hpp>

#include "Physics/Contact.h"
#include "Physics/Internal/StaticShapeTests.h"

namespace Orvax::Physics::StaticContacts {
// (0,1,0) when the y overlap is the smaller one, else (1,0,0); turned to face along d.
inline glm::vec3 LeastOverlapAxis(float ox, float oy, const glm::vec3& d)
{
    glm::vec3 normal = ox >= oy ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    if (glm::dot(normal, d) < 0.0f)
        normal = -normal;
    return normal;
}

// Where two boxes touch: a corner of b inside a, else one picked from the corners of a inside b.
inline glm::vec3 BoxBoxPoint(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb)
{
    const float bLeft = b.x - wb * 0.5f, bRight = b.x + wb * 0.5f;
    const float bBottom = b.y - hb * 0.5f, bTop = b.y + hb * 0.5f;
    const float aLeft = a.x - wa * 0.5f, aRight = a.x + wa * 0.5f;
    const float aBottom = a.y - ha * 0.5f, aTop = a.y + ha * 0.5f;
    auto insideA = [&](float x, float y) { return StaticShapes::PointInRect({x, y, 0.0f}, a, wa, ha); };
    auto insideB = [&](float x, float y) { return StaticShapes::PointInRect({x, y, 0.0f}, b, wb, hb); };

    if (insideA(bLeft, bTop))
        return {bLeft, bTop, 0.0f};
    if (insideA(bLeft, bBottom))
        return {bLeft, bBottom, 0.0f};
    if (insideA(bRight, bBottom))
        return {bRight, bBottom, 0.0f};
    if (insideA(bRight, bTop))
        return {bRight, bTop, 0.0f};
    if (insideB(aLeft, aTop))
        return {bRight, bBottom, 0.0f};
    if (insideB(aLeft, aBottom))
        return {bRight, bTop, 0.0f};
    if (insideB(aRight, aBottom))
        return {bLeft, bTop, 0.0f};
    return {bLeft, bBottom, 0.0f};
}

inline bool CircleCircle(const glm::vec3& a, float ra, const glm::vec3& b, float rb, Contact* out)
{
    if (!StaticShapes::CircleOnCircle(a, ra, b, rb))
        return false;
    if (out) {
        const glm::vec3 d = b - a;
        const float dist = glm::length(d);
        out->normal = dist > 0.0f ? glm::vec3(d.x / dist, d.y / dist, 0.0f) : glm::vec3(0.0f);
        out->penetration = ra + rb - dist;
        out->point = a + ra * out->normal;
    }
    return true;
}

inline bool BoxBox(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb, Contact* out)
{
    if (!StaticShapes::RectOnRect(a, wa, ha, b, wb, hb))
        return false;
    if (out) {
        const glm::vec3 d = b - a;
        const float ox = (wa + wb) * 0.5f - std::fabs(d.x);
        const float oy = (ha + hb) * 0.5f - std::fabs(d.y);
        out->penetration = StaticShapes::Least(ox, oy);
        out->normal = LeastOverlapAxis(ox, oy, d);
        out->point = BoxBoxPoint(a, wa, ha, b, wb, hb);
    }
    return true;
}

inline bool BoxCircle(const glm::vec3& box, float w, float h, const glm::vec3& circle, float r, Contact* out)
{
    if (!StaticShapes::RectOnCircle(box, w, h, circle, r))
        return false;
    if (!out)
        return true;
    const glm::vec3 d = circle - box;
    if (StaticShapes::PointInRect(circle, box, w, h)) {
        const float ox = w * 0.5f - std::fabs(d.x);
        const float oy = h * 0.5f - std::fabs(d.y);
        out->penetration = StaticShapes::Least(ox, oy) + r;
        out->normal = LeastOverlapAxis(ox, oy, d);
        out->point = circle;
        return true;
    }
    const float qx = StaticShapes::ClampLowThenHigh(circle.x, box.x - w * 0.5f, box.x + w * 0.5f);
    const float qy = StaticShapes::ClampLowThenHigh(circle.y, box.y - h * 0.5f, box.y + h * 0.5f);
    const float ex = circle.x - qx;
    const float ey = circle.y - qy;
    const float dist = std::sqrt(ex * ex + ey * ey + circle.z * circle.z);
    out->penetration = r - dist;
    out->normal = dist > 0.0f ? glm::vec3(ex / dist, ey / dist, 0.0f) : glm::vec3(0.0f);
    out->point = glm::vec3(qx, qy, 0.0f);
    return true;
}
}  // namespace Orvax::Physics::StaticContacts
