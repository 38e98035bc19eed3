#pragma once
// The overlap tests of unturned shapes, inline: the contact functions run them for nearly every
// pair the collision pass meets, several to a pair. ShapeTests.h gives them their exported names.
#include <cmath>

#include <glm/glm.hpp>

namespace Orvax::Physics::StaticShapes {
// Zero sizes (and NaN sizes) describe no area to touch.
inline bool HasSize(float w, float h) { return w != 0.0f && h != 0.0f && !std::isnan(w) && !std::isnan(h); }

inline bool HasRadius(float r) { return r != 0.0f && !std::isnan(r); }

inline bool ClosestPointWithin(float dx, float dy, float dz, float r)
{
    return r >= std::sqrt(dx * dx + dy * dy + dz * dz);
}

// std::fmin and std::fmax as the C library answers them (the other value where one is not a
// number), without the call they cost on x86. Of two zeros the second is taken, which the
// library leaves open and answers differently from build to build.
inline float Least(float x, float y) { return std::isnan(x) ? y : std::isnan(y) ? x : x < y ? x : y; }
inline float Most(float x, float y) { return std::isnan(x) ? y : std::isnan(y) ? x : x > y ? x : y; }

inline float ClampLowThenHigh(float v, float low, float high) { return Least(Most(v, low), high); }

inline bool PointInRect(const glm::vec3& p, const glm::vec3& c, float w, float h)
{
    if (!HasSize(w, h))
        return false;
    return c.x - w * 0.5f <= p.x && p.x <= c.x + w * 0.5f && c.y - h * 0.5f <= p.y && p.y <= c.y + h * 0.5f;
}

inline bool CircleOnCircle(const glm::vec3& a, float ra, const glm::vec3& b, float rb)
{
    return HasRadius(ra) && HasRadius(rb) && ra + rb >= glm::length(b - a);
}

inline bool RectOnRect(const glm::vec3& a, float wa, float ha, const glm::vec3& b, float wb, float hb)
{
    if (!HasSize(wa, ha) || !HasSize(wb, hb))
        return false;
    return a.x - wa * 0.5f <= b.x + wb * 0.5f && b.x - wb * 0.5f <= a.x + wa * 0.5f &&
           a.y + ha * 0.5f >= b.y - hb * 0.5f && b.y + hb * 0.5f >= a.y - ha * 0.5f;
}

inline bool RectOnCircle(const glm::vec3& a, float w, float h, const glm::vec3& c, float r)
{
    if (!HasSize(w, h) || !HasRadius(r))
        return false;
    const float qx = ClampLowThenHigh(c.x, a.x - w * 0.5f, a.x + w * 0.5f);
    const float qy = ClampLowThenHigh(c.y, a.y - h * 0.5f, a.y + h * 0.5f);
    // The rectangle is taken at z = 0, so the circle's own depth separates it.
    return ClosestPointWithin(c.x - qx, c.y - qy, c.z, r);
}
}  // namespace Orvax::Physics::StaticShapes
