/*
 * The three casts share one convention: t counts in lengths of direction, so direction need not be
 * normalised, and a negative t means a miss. The rectangle cast turns its target into four sides
 * and hands each to the segment cast, while the circle cast solves a quadratic.
 */
#include "Physics/RayCasts.h"

#include <cmath>

#include "Physics/ShapeTests.h"

namespace Orvax::Math {
namespace {
constexpr float kNoHit = -1.0f;
}

float CastRayAtLine(const glm::vec3& origin, const glm::vec3& direction, const Path::LineSegment2D& segment,
                    glm::vec3& out)
{
    const glm::vec3& n = segment.normal;
    // Solves n . (origin + t * direction - start) = 0. The length of n cancels out. With n = (0,
    // 1, 0), start.y = 10, origin.y = 0 and direction.y = 2, t is 10 / 2 = 5.
    const float t = glm::dot(n, segment.start - origin) / glm::dot(n, direction);
    // A parallel ray (or a zero direction, or a segment without a normal) gives an infinite
    // or undefined t: no hit, rather than a point at infinity.
    if (!(t >= 0.0f) || !std::isfinite(t))
        return kNoHit;
    out = origin + t * direction;
    // Between the ends the two vectors oppose each other and the product is negative; exactly at
    // an end it is zero, which still hits. By now out has been written even if this check fails.
    if (glm::dot(out - segment.end, out - segment.start) > 0.0f)
        return kNoHit;
    return t;
}

float CastRayAtRect(const glm::vec3& origin, const glm::vec3& direction, const Transform& rect, glm::vec3& out)
{
    if (rect.scale.x == 0.0f || rect.scale.y == 0.0f)
        return kNoHit;
    const glm::vec3 x = Physics::RotateXY(glm::vec3(rect.scale.x * 0.5f, 0.0f, 0.0f), rect.rotation);
    const glm::vec3 y = Physics::RotateXY(glm::vec3(0.0f, rect.scale.y * 0.5f, 0.0f), rect.rotation);
    const glm::vec3& c = rect.position;
    const glm::vec3 p0 = c - x - y;
    const glm::vec3 p1 = c + x - y;
    const glm::vec3 p2 = c - x + y;
    const glm::vec3 p3 = c + x + y;
    const Path::LineSegment2D sides[4] = {Path::LineSegment2D(p3, p2, false), Path::LineSegment2D(p1, p3, false),
                                          Path::LineSegment2D(p1, p0, false), Path::LineSegment2D(p0, p2, false)};

    float nearest = kNoHit;
    for (const Path::LineSegment2D& side : sides) {
        // A local point keeps side tests from touching the caller's out, which is written only
        // once the nearest side is known.
        glm::vec3 hit;
        const float t = CastRayAtLine(origin, direction, side, hit);
        if (t >= 0.0f && (nearest < 0.0f || t < nearest))
            nearest = t;
    }
    if (nearest < 0.0f)
        return kNoHit;
    out = origin + nearest * direction;
    return nearest;
}

float CastRayAtCircle(const glm::vec3& origin, const glm::vec3& direction, const glm::vec3& center, float radius,
                      glm::vec3& out)
{
    const glm::vec3 m = center - origin;
    const float a = glm::dot(direction, direction);
    if (!(a > 0.0f) || radius == 0.0f)
        return kNoHit;
    // Coefficients of a * t^2 + b * t + c = 0 for the distance to center equalling radius. Origin
    // 0, direction (1, 0, 0), center (5, 0, 0), radius 2: a = 1, b = -10, discriminant = 100 - 84
    // = 16, roots 7 and 3, so t is 3.
    const float b = -2.0f * glm::dot(direction, m);
    const float discriminant = b * b - 4.0f * a * (glm::dot(m, m) - radius * radius);
    // Written so that NaN falls on the no-hit side.
    if (!(discriminant >= 0.0f))
        return kNoHit;

    float t;
    if (discriminant == 0.0f)
        t = -b / (2.0f * a);
    else {
        const float root = std::sqrt(discriminant);
        const float t1 = (-b + root) / (2.0f * a);
        const float t2 = (-b - root) / (2.0f * a);
        // Two positive roots put the circle ahead and the entry point wins. With only t1 positive
        // the ray starts inside or on the circle, and the hit is where it leaves.
        if (t1 > 0.0f && t2 > 0.0f)
            t = std::fmin(t1, t2);
        else if (t1 > 0.0f)
            t = t1;
        else
            t = t2;
    }
    if (!std::isfinite(t))
        return kNoHit;
    out = origin + t * direction;
    return t;
}
}  // namespace Orvax::Math
