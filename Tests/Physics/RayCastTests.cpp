/*
 * Casts rays at a wall segment, a possibly turned rectangle and a circle, and checks both the
 * returned ray parameter and the hit point written through the out argument. Tables of cases feed
 * Check, which compares the two together, and each table cast begins with out set to kUntouched so
 * that a write on a miss shows up. The last test repeats some casts through a Ray object, which
 * supplies its own origin and direction.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Physics/TestShapes.h"

#include "Physics/Ray.h"
#include "Physics/RayCasts.h"

using namespace Orvax;

using OrvaxTest::Rect;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
// Put into out before a cast. No expected hit lies near it, so finding it afterwards means the
// cast wrote nothing.
const glm::vec3 kUntouched(-123, -456, -789);

// One row of a cast table. The parameter counts in multiples of direction, not in distance: hit =
// origin + t * direction, so a wall 2 away is reached at t = 0.5 with direction (4, 0, 0).
struct Case {
    const char* what;
    glm::vec3 origin, direction;
    float t;          // expected parameter; -1 for a miss
    glm::vec3 point;  // expected hit point, or kUntouched when nothing is written
};

// Hits and misses share these comparisons. A NaN result fails them too, because EXPECT_NEAR needs
// the difference to be within the tolerance.
void Check(const Case& c, float t, const glm::vec3& out)
{
    EXPECT_NEAR(t, c.t, 1e-5f) << c.what;
    EXPECT_NEAR(out.x, c.point.x, 1e-5f) << c.what;
    EXPECT_NEAR(out.y, c.point.y, 1e-5f) << c.what;
    EXPECT_NEAR(out.z, c.point.z, 1e-5f) << c.what;
}
}  // namespace

TEST(RayCast, AgainstLine)
{
    const Path::LineSegment2D wall({2, -1, 0}, {2, 1, 0}, false);
    const Case cases[] = {
        {"straight at the wall", {0, 0, 0}, {1, 0, 0}, 2, {2, 0, 0}},
        {"scaled direction", {0, 0, 0}, {4, 0, 0}, 0.5f, {2, 0, 0}},
        {"end point counts", {0, 1, 0}, {1, 0, 0}, 2, {2, 1, 0}},
        {"wall behind", {0, 0, 0}, {-1, 0, 0}, -1, kUntouched},
        {"parallel", {0, 0, 0}, {0, 1, 0}, -1, kUntouched},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, -1, kUntouched},
        {"NaN origin", {kNaN, 0, 0}, {1, 0, 0}, -1, kUntouched},
        {"starting on the wall", {2, 0, 0}, {1, 0, 0}, 0, {2, 0, 0}},
    };
    for (const Case& c : cases) {
        // Reset for each row, or the point of an earlier hit would look like a write by a later
        // miss.
        glm::vec3 out = kUntouched;
        Check(c, Math::CastRayAtLine(c.origin, c.direction, wall, out), out);
    }
    // Past an end the cast misses, and out keeps the point on the segment's line.
    glm::vec3 out = kUntouched;
    // The ray meets x = 2 at y = 3, beyond the end at y = 1. Since out is written all the same,
    // callers must judge a hit by the returned value and not by a changed point.
    EXPECT_EQ(Math::CastRayAtLine({0, 3, 0}, {1, 0, 0}, wall, out), -1.0f);
    EXPECT_EQ(out, glm::vec3(2, 3, 0));
    // A segment without length has no normal to hit.
    const Path::LineSegment2D dot({2, 0, 0}, {2, 0, 0}, false);
    EXPECT_EQ(Math::CastRayAtLine({0, 0, 0}, {1, 0, 0}, dot, out), -1.0f);
}

TEST(RayCast, AgainstRect)
{
    const float quarter = 3.14159265f / 4;
    const float diagonal = 1.41421356f;
    const Math::Transform square = Rect({0, 0, 0}, 2, 2, 0);
    // The square spans -1 to 1 on both axes. The first crossing ahead of the origin counts: from
    // (0.5, 5) with direction (0, -2), the top side at y = 1 is reached at t = (5 - 1) / 2 = 2.
    const Case cases[] = {
        {"from the centre: leaves through the right side", {0, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}},
        {"from the centre upwards", {0, 0, 0}, {0, 1, 0}, 1, {0, 1, 0}},
        {"from outside: the near side", {-5, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
        {"from outside along y", {0.5f, 5, 0}, {0, -2, 0}, 2, {0.5f, 1, 0}},
        {"past the square", {-5, 3, 0}, {1, 0, 0}, -1, kUntouched},
        {"square behind", {5, 0, 0}, {1, 0, 0}, -1, kUntouched},
        {"through a corner", {-5, -5, 0}, {1, 1, 0}, 4, {-1, -1, 0}},
        {"zero direction", {0, 0, 0}, {0, 0, 0}, -1, kUntouched},
    };
    for (const Case& c : cases) {
        glm::vec3 out = kUntouched;
        Check(c, Math::CastRayAtRect(c.origin, c.direction, square, out), out);
    }
    // A quarter of pi puts the corners on the axes at half the diagonal, sqrt(1 + 1) = 1.414, so a
    // ray from x = -5 enters at t = 5 - 1.414 = 3.586.
    const Case turned[] = {
        {"diamond from the centre", {0, 0, 0}, {1, 0, 0}, diagonal, {diagonal, 0, 0}},
        {"diamond from the left", {-5, 0, 0}, {1, 0, 0}, 5 - diagonal, {-diagonal, 0, 0}},
    };
    for (const Case& c : turned) {
        glm::vec3 out = kUntouched;
        Check(c, Math::CastRayAtRect(c.origin, c.direction, Rect({0, 0, 0}, 2, 2, quarter), out), out);
    }
    glm::vec3 out = kUntouched;
    // Both rays run straight through the centre, yet a rectangle without width is a miss. The
    // check of out afterwards covers both casts.
    EXPECT_EQ(Math::CastRayAtRect({-5, 0, 0}, {1, 0, 0}, Rect({0, 0, 0}, 0, 2, 0), out), -1.0f);
    EXPECT_EQ(Math::CastRayAtRect({-5, 0, 0}, {1, 0, 0}, Rect({0, 0, 0}, 0, 0, 0), out), -1.0f);
    EXPECT_EQ(out, kUntouched);
}

TEST(RayCast, AgainstCircle)
{
    // Unlike the other two shapes, a circle behind the ray is still reported. From x = 5 the
    // crossings are at t = -4 and t = -6, and the smaller one comes back with its point. From the
    // centre they are at -1 and 1, and the positive one is chosen. A negative result alone is
    // therefore no sign of a miss.
    const Case cases[] = {
        {"from the left", {-5, 0, 0}, {1, 0, 0}, 4, {-1, 0, 0}},
        {"from the centre: the far crossing", {0, 0, 0}, {1, 0, 0}, 1, {1, 0, 0}},
        {"circle behind: nearer crossing, negative", {5, 0, 0}, {1, 0, 0}, -6, {-1, 0, 0}},
        {"grazing the top", {-5, 1, 0}, {1, 0, 0}, 5, {0, 1, 0}},
        {"passing above", {-5, 1.5f, 0}, {1, 0, 0}, -1, kUntouched},
        {"zero direction", {-5, 0, 0}, {0, 0, 0}, -1, kUntouched},
        {"NaN direction", {-5, 0, 0}, {kNaN, 0, 0}, -1, kUntouched},
    };
    for (const Case& c : cases) {
        glm::vec3 out = kUntouched;
        Check(c, Math::CastRayAtCircle(c.origin, c.direction, {0, 0, 0}, 1, out), out);
    }
    glm::vec3 out = kUntouched;
    EXPECT_EQ(Math::CastRayAtCircle({-5, 0, 0}, {1, 0, 0}, {0, 0, 0}, 0, out), -1.0f);
    EXPECT_EQ(out, kUntouched);
}

TEST(RayComponent, CastsFromItsOwnOriginAndDirection)
{
    Math::Ray ray;
    EXPECT_FALSE(ray.IsTicking());
    EXPECT_EQ(ray.origin, glm::vec3(0.0f));
    EXPECT_EQ(ray.direction, glm::vec3(0.0f));
    glm::vec3 out = kUntouched;
    EXPECT_EQ(ray.RayCastCircle({0, 0, 0}, 1, out), -1.0f);  // no direction yet
    ray.origin = {-5, 0, 0};
    ray.direction = {1, 0, 0};
    EXPECT_FLOAT_EQ(ray.RayCastCircle({0, 0, 0}, 1, out), 4.0f);
    EXPECT_FLOAT_EQ(ray.RayCastRect(Rect({0, 0, 0}, 2, 2, 0), out), 4.0f);
    // The wall is at x = 2, 7 away from the origin at x = -5. This cast is the last of the three
    // to write out, so its point is the one compared next.
    EXPECT_FLOAT_EQ(ray.RayCastLine(Path::LineSegment2D({2, -1, 0}, {2, 1, 0}, false), out), 7.0f);
    EXPECT_EQ(out, glm::vec3(2, 0, 0));
    // The overloads with an explicit ray ignore the component's own.
    EXPECT_FLOAT_EQ(ray.RayCastCircle({0, 5, 0}, {0, -1, 0}, {0, 0, 0}, 1, out), 4.0f);
}
