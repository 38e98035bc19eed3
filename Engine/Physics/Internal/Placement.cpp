#include "Physics/Internal/Placement.h"

#include <cmath>

#include "Core/GameObject.h"
#include "Physics/Collider.h"

namespace Orvax::Physics {
namespace {
bool Finite(float v) { return std::isfinite(v); }
}  // namespace

bool Place(const glm::vec3& ownerPosition, float ownerRotation, const glm::vec3& ownerScale,
           const Math::Transform& offset, int shape, Placement& out)
{
    out.centre = CentreOf(ownerPosition, offset);
    out.rotation = ownerRotation + offset.rotation;
    out.ownerScale = glm::vec2(ownerScale);
    out.offsetScale = glm::vec2(offset.scale);
    out.shape = shape;
    // Every sum the pairs form stays finite.
    return FiniteCentre(out.centre) && Finite(out.rotation) && Finite(ownerRotation) && Finite(offset.rotation) &&
           Finite(ownerScale.x) && Finite(ownerScale.y) && Finite(offset.scale.x) && Finite(offset.scale.y) &&
           Finite(std::fabs(ownerScale.x) + std::fabs(offset.scale.x)) &&
           Finite(std::fabs(ownerScale.y) + std::fabs(offset.scale.y));
}

bool ReadPlacement(const Collider* collider, Placement& out)
{
    const GameObject* owner = collider->GetParent();
    return owner &&
           Place(owner->GetPosition(), owner->GetRotation(), owner->GetScale(), collider->offset, collider->Shape, out);
}

bool HalfExtentsOf(const Placement& p, glm::vec2& out)
{
    // Every size any pair forms is at most the sum of absolute scales.
    const float hx = (std::fabs(p.ownerScale.x) + std::fabs(p.offsetScale.x)) * 0.5f;
    const float hy = (std::fabs(p.ownerScale.y) + std::fabs(p.offsetScale.y)) * 0.5f;
    // Unturned shapes (the common case) skip the trigonometry; the sums come out the same.
    const float c = p.rotation == 0.0f ? 1.0f : std::fabs(std::cos(p.rotation));
    const float s = p.rotation == 0.0f ? 0.0f : std::fabs(std::sin(p.rotation));
    const float turnedX = c * hx + s * hy;
    const float turnedY = s * hx + c * hy;

    switch (p.shape) {
        case Circle:
            out = {hx, hx};
            return true;
        case AABB:  // axis-aligned against boxes and circles, turned against oriented boxes
            out = {hx > turnedX ? hx : turnedX, hy > turnedY ? hy : turnedY};
            return true;
        case OBB:
            out = {turnedX, turnedY};
            return true;
        default:
            return false;  // no pair function takes it
    }
}
}  // namespace Orvax::Physics
