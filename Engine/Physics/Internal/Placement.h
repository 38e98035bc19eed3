#pragma once

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Whether two bounds overlap, edges included: the four comparisons side by side in one vector
// compare, without a branch, since the pass meets bounds that touch and bounds that do not in no
// order a branch could guess.
inline bool Touches(const ColliderBounds& a, const ColliderBounds& b)
{
#if defined(__SSE2__)
    static_assert(sizeof(ColliderBounds) == 4 * sizeof(float), "bounds are read as four floats");
    const __m128 va = _mm_loadu_ps(&a.minX);
    const __m128 vb = _mm_loadu_ps(&b.minX);
    // (b.minX, b.minY, a.minX, a.minY) <= (a.maxX, a.maxY, b.maxX, b.maxY)
    const __m128 lows = _mm_shuffle_ps(vb, va, _MM_SHUFFLE(1, 0, 1, 0));
    const __m128 highs = _mm_shuffle_ps(va, vb, _MM_SHUFFLE(3, 2, 3, 2));
    return _mm_movemask_ps(_mm_cmple_ps(lows, highs)) == 0xF;
#else
    return (a.minX <= b.maxX) & (b.minX <= a.maxX) & (a.minY <= b.maxY) & (b.minY <= a.maxY);
#endif
}

inline bool Within(const ColliderBounds& inner, const ColliderBounds& outer)
{
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX && inner.maxY <= outer.maxY;
}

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
