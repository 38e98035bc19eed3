#include "Physics/Internal/PairFunctions.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Physics/Collider.h"
#include "Physics/ContactGeneration.h"

namespace Orvax::Physics {
namespace {
// A collider as the pair functions read it: owner's local transform plus the offset.
struct Placement {
    glm::vec3 centre;
    float rotation;
    glm::vec2 ownerScale;
    glm::vec2 offsetScale;
};

bool Finite(float v) { return std::isfinite(v); }

bool ReadPlacement(const Collider* collider, Placement& out)
{
    const GameObject* owner = collider->GetParent();
    if (!owner)
        return false;
    const glm::vec3 position = owner->GetPosition();
    const float rotation = owner->GetRotation();
    const glm::vec3 scale = owner->GetScale();
    const Math::Transform& offset = collider->offset;
    out.centre = position + offset.position;
    out.rotation = rotation + offset.rotation;
    out.ownerScale = glm::vec2(scale);
    out.offsetScale = glm::vec2(offset.scale);
    // Non-finite geometry has no place to overlap at; every sum the pairs form stays finite.
    return Finite(out.centre.x) && Finite(out.centre.y) && Finite(out.centre.z) && Finite(out.rotation) &&
           Finite(rotation) && Finite(offset.rotation) && Finite(scale.x) && Finite(scale.y) &&
           Finite(offset.scale.x) && Finite(offset.scale.y) && Finite(std::fabs(scale.x) + std::fabs(offset.scale.x)) &&
           Finite(std::fabs(scale.y) + std::fabs(offset.scale.y));
}

float AbsoluteRadius(const Placement& p) { return (std::fabs(p.ownerScale.x) + std::fabs(p.offsetScale.x)) * 0.5f; }

// Box-circle pairs take the sums as they are, without absolute values.
float SignedRadius(const Placement& p) { return (p.ownerScale.x + p.offsetScale.x) * 0.5f; }

Math::Transform OrientedBox(const Placement& p)
{
    Math::Transform box;
    box.position = p.centre;
    box.rotation = p.rotation;
    box.scale =
        glm::vec3(std::fabs(p.ownerScale.x) + p.offsetScale.x, std::fabs(p.ownerScale.y) + p.offsetScale.y, 0.0f);
    return box;
}

bool ReadBoth(const Collider* first, const Collider* second, Placement& a, Placement& b)
{
    return ReadPlacement(first, a) && ReadPlacement(second, b);
}
}  // namespace

bool CollideCircleCircle(Collider* first, Collider* second, Contact* out)
{
    Placement a, b;
    if (!ReadBoth(first, second, a, b))
        return false;
    return CircleCircleContact(a.centre, AbsoluteRadius(a), b.centre, AbsoluteRadius(b), out);
}

bool CollideBoxBox(Collider* first, Collider* second, Contact* out)
{
    Placement a, b;
    if (!ReadBoth(first, second, a, b))
        return false;
    const glm::vec2 sizeA = glm::abs(a.ownerScale) + glm::abs(a.offsetScale);
    const glm::vec2 sizeB = glm::abs(b.ownerScale) + glm::abs(b.offsetScale);
    return BoxBoxContact(a.centre, sizeA.x, sizeA.y, b.centre, sizeB.x, sizeB.y, out);
}

bool CollideBoxCircle(Collider* first, Collider* second, Contact* out)
{
    const bool circleFirst = first->Shape == Circle;
    Placement box, circle;
    if (!ReadBoth(circleFirst ? second : first, circleFirst ? first : second, box, circle))
        return false;
    const glm::vec2 size = box.ownerScale + box.offsetScale;
    if (!BoxCircleContact(box.centre, size.x, size.y, circle.centre, SignedRadius(circle), out))
        return false;
    if (out && circleFirst)
        out->normal = -out->normal;
    return true;
}

bool CollideOrientedBoxes(Collider* first, Collider* second, Contact* out)
{
    Placement a, b;
    if (!ReadBoth(first, second, a, b))
        return false;
    return OrientedBoxBoxContact(OrientedBox(a), OrientedBox(b), out);
}

bool CollideOrientedBoxCircle(Collider* first, Collider* second, Contact* out)
{
    const bool circleFirst = first->Shape == Circle;
    Placement box, circle;
    if (!ReadBoth(circleFirst ? second : first, circleFirst ? first : second, box, circle))
        return false;
    const Math::Transform oriented = OrientedBox(box);
    if (!OrientedBoxCircleContact(oriented.position, oriented.scale.x, oriented.scale.y, oriented.rotation,
                                  circle.centre, SignedRadius(circle), out))
        return false;
    if (out && circleFirst)
        out->normal = -out->normal;
    return true;
}

bool ComputeColliderBounds(const Collider* collider, ColliderBounds& out)
{
    Placement p;
    if (!ReadPlacement(collider, p))
        return false;
    // Every size any pair forms is at most the sum of absolute scales.
    const float hx = (std::fabs(p.ownerScale.x) + std::fabs(p.offsetScale.x)) * 0.5f;
    const float hy = (std::fabs(p.ownerScale.y) + std::fabs(p.offsetScale.y)) * 0.5f;
    // Unturned shapes (the common case) skip the trigonometry; the sums come out the same.
    const float c = p.rotation == 0.0f ? 1.0f : std::fabs(std::cos(p.rotation));
    const float s = p.rotation == 0.0f ? 0.0f : std::fabs(std::sin(p.rotation));
    const float turnedX = c * hx + s * hy;
    const float turnedY = s * hx + c * hy;

    float ex, ey;
    switch (collider->Shape) {
        case Circle:
            ex = ey = hx;
            break;
        case AABB:  // axis-aligned against boxes and circles, turned against oriented boxes
            ex = hx > turnedX ? hx : turnedX;
            ey = hy > turnedY ? hy : turnedY;
            break;
        case OBB:
            ex = turnedX;
            ey = turnedY;
            break;
        default:
            return false;  // no pair function takes it
    }
    // Margin far above the rounding of any narrow-phase test, so a touching pair is never missed.
    const float scale = std::fabs(p.centre.x) + std::fabs(p.centre.y);
    ex += 1e-5f * (ex + scale) + 1e-30f;
    ey += 1e-5f * (ey + scale) + 1e-30f;
    // Near the float limit the bounds may become infinite, which still holds the collider.
    out = {p.centre.x - ex, p.centre.y - ey, p.centre.x + ex, p.centre.y + ey};
    return true;
}
}  // namespace Orvax::Physics
