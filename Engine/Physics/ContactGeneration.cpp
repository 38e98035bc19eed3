#include "Physics/ContactGeneration.h"

#include <cmath>

#include "Physics/Internal/StaticShapeTests.h"
#include "Physics/ShapeTests.h"

namespace Orvax::Physics {
namespace {
// (0,1,0) when the y overlap is the smaller one, else (1,0,0); turned to face along d.
glm::vec3 LeastOverlapAxis(float ox, float oy, const glm::vec3& d)
{
    glm::vec3 normal = ox >= oy ? glm::vec3(0.0f, 1.0f, 0.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
    if (glm::dot(normal, d) < 0.0f)
        normal = -normal;
    return normal;
}

// Where two boxes touch: a corner of b inside a, else one picked from the corners of a inside b.
glm::vec3 BoxBoxPoint(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb)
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

bool FirstCornerInside(const Math::Transform& own, const glm::vec3& e1, const glm::vec3& e2,
                       const Math::Transform& other, glm::vec3& corner)
{
    const glm::vec3 corners[4] = {own.position + e1 + e2, own.position - e1 + e2, own.position + e1 - e2,
                                  own.position - e1 - e2};
    for (const glm::vec3& c : corners) {
        if (StaticPointToOrientedRect(c, other.position, other.scale.x, other.scale.y, other.rotation)) {
            corner = c;
            return true;
        }
    }
    return false;
}
}  // namespace

bool CircleCircleContact(const glm::vec3& a, float ra, const glm::vec3& b, float rb, Contact* out)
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

bool BoxBoxContact(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb, Contact* out)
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

bool BoxCircleContact(const glm::vec3& box, float w, float h, const glm::vec3& circle, float r, Contact* out)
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

bool OrientedBoxCircleContact(const glm::vec3& box, float w, float h, float rotation, const glm::vec3& circle, float r,
                              Contact* out)
{
    Contact turned;
    if (!BoxCircleContact(RotateXY(box, -rotation), w, h, RotateXY(circle, -rotation), r, out ? &turned : nullptr))
        return false;
    if (out) {
        out->normal = RotateXY(turned.normal, rotation);
        out->point = RotateXY(turned.point, rotation);
        out->penetration = turned.penetration;
    }
    return true;
}

bool OrientedBoxBoxContact(const Math::Transform& a, const Math::Transform& b, Contact* out)
{
    if (!out || !OrientedRectToOrientedRect(a, b))
        return false;
    const SeparatingAxes sat = ComputeSeparatingAxes(a, b);
    int best = 0;
    for (int k = 1; k < 4; ++k) {
        if (sat.gap[k] > sat.gap[best])
            best = k;
    }
    glm::vec3 normal = glm::normalize(sat.axis[best]);
    if (glm::dot(normal, b.position - a.position) > 0.0f)
        normal = -normal;

    glm::vec3 point;
    if (!FirstCornerInside(b, sat.axis[2], sat.axis[3], a, point) &&
        !FirstCornerInside(a, sat.axis[0], sat.axis[1], b, point))
        return false;
    out->penetration = sat.gap[best];
    out->normal = normal;
    out->point = point;
    return true;
}
}  // namespace Orvax::Physics
