#include "Physics/ContactGeneration.h"

#include <cmath>

#include "Physics/Internal/StaticContacts.h"
#include "Physics/ShapeTests.h"

namespace Orvax::Physics {
namespace {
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
    return StaticContacts::CircleCircle(a, ra, b, rb, out);
}

bool BoxBoxContact(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb, Contact* out)
{
    return StaticContacts::BoxBox(a, wa, ha, b, wb, hb, out);
}

bool BoxCircleContact(const glm::vec3& box, float w, float h, const glm::vec3& circle, float r, Contact* out)
{
    return StaticContacts::BoxCircle(box, w, h, circle, r, out);
}

bool OrientedBoxCircleContact(const glm::vec3& box, float w, float h, float rotation, const glm::vec3& circle, float r,
                              Contact* out)
{
    Contact turned;
    // Turning both centres by the same angle keeps their relative placement while making the box
    // upright. A null out is passed on, so only the overlap is tested.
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
        // Gaps are negative while overlapping, so the largest is the shallowest overlap: of -0.5,
        // -1.5, -0.8 and -0.9, the first wins. Ties keep the earlier axis.
        if (sat.gap[k] > sat.gap[best])
            best = k;
    }
    glm::vec3 normal = glm::normalize(sat.axis[best]);
    // Facing from b to a offsets the non-positive depth: with b to the right, (-1, 0, 0) times
    // -0.5 pushes towards +x.
    if (glm::dot(normal, b.position - a.position) > 0.0f)
        normal = -normal;

    glm::vec3 point;
    // Corners of b take precedence over those of a. The result goes to a local first, so out stays
    // untouched on failure.
    if (!FirstCornerInside(b, sat.axis[2], sat.axis[3], a, point) &&
        !FirstCornerInside(a, sat.axis[0], sat.axis[1], b, point))
        return false;
    out->penetration = sat.gap[best];
    out->normal = normal;
    out->point = point;
    return true;
}
}  // namespace Orvax::Physics
