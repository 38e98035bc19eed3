#pragma once

#include <cmath>

#include <glm/glm.hpp>

#include "Core/Foundation/Transform.h"

namespace Orvax::Physics {
class Collider;

// A collider as the pair functions read it: its owner's local transform plus its offset.
struct Placement {
    glm::vec3 centre;
    float rotation;
    glm::vec2 ownerScale;
    glm::vec2 offsetScale;
    int shape;
};

// Where a collider sits: its owner's position plus its offset's (the offset does not turn with the owner).
inline glm::vec3 CentreOf(const glm::vec3& ownerPosition, const Math::Transform& offset)
{
    return ownerPosition + offset.position;
}
inline bool FiniteCentre(const glm::vec3& c) { return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.z); }

// False when the geometry is not finite: such a collider has no place to overlap at.
bool Place(const glm::vec3& ownerPosition, float ownerRotation, const glm::vec3& ownerScale,
           const Math::Transform& offset, int shape, Placement& out);
// False for a collider without an owner, or as Place.
bool ReadPlacement(const Collider* collider, Placement& out);

// An axis-aligned rectangle that holds the collider as any pair function sees it (with a
// small margin for rounding; possibly infinite, never NaN).
struct ColliderBounds {
    float minX, minY, maxX, maxY;
};

// Bounds in two steps, so that a collider that only changes its centre keeps its half extents: they follow
// from shape, scales and rotation alone (false when no pair function can ever report the
// collider), the bounds then from the centre.
bool HalfExtentsOf(const Placement& placement, glm::vec2& out);
// Inline: resolution moves a collider with every correction.
inline ColliderBounds BoundsAround(const glm::vec3& centre, const glm::vec2& half)
{
    // Margin far above the rounding of any narrow-phase test, so a touching pair is never missed.
    const float scale = std::fabs(centre.x) + std::fabs(centre.y);
    const float ex = half.x + (1e-5f * (half.x + scale) + 1e-30f);
    const float ey = half.y + (1e-5f * (half.y + scale) + 1e-30f);
    // Near the float limit the bounds may become infinite, which still holds the collider.
    return {centre.x - ex, centre.y - ey, centre.x + ex, centre.y + ey};
}
}  // namespace Orvax::Physics
