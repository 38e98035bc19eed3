#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gtest/gtest.h>

#include "Physics/TestShapes.h"

#include "Physics/ContactGeneration.h"
#include "Physics/Internal/StaticShapeTests.h"

using namespace Orvax;
using namespace Orvax::Physics;

using OrvaxTest::Rect;

namespace {
constexpr float kPi = 3.14159265f;

void ExpectVec(const glm::vec3& expected, const glm::vec3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-5f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-5f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-5f) << what;
}

struct Expected {
    const char* what;
    bool overlap;
    Contact contact;
};

void Check(const Expected& e, bool overlap, const Contact& c)
{
    ASSERT_EQ(overlap, e.overlap) << e.what;
    if (!overlap)
        return;
    ExpectVec(e.contact.point, c.point, e.what);
    ExpectVec(e.contact.normal, c.normal, e.what);
    EXPECT_NEAR(e.contact.penetration, c.penetration, 1e-5f) << e.what;
}
}  // namespace

TEST(ContactGeneration, CircleCircle)
{
    Contact c;
    Check({"1.5 apart", true, {{1, 0, 0}, {1, 0, 0}, 0.5f}}, CircleCircleContact({0, 0, 0}, 1, {1.5f, 0, 0}, 1, &c), c);
    Check({"reversed", true, {{0.5f, 0, 0}, {-1, 0, 0}, 0.5f}}, CircleCircleContact({1.5f, 0, 0}, 1, {0, 0, 0}, 1, &c),
          c);
    Check({"same centre: zero normal", true, {{0, 0, 2}, {0, 0, 0}, 2}},
          CircleCircleContact({0, 0, 2}, 1, {0, 0, 2}, 1, &c), c);
    Check({"apart", false, {}}, CircleCircleContact({0, 0, 0}, 1, {2.5f, 0, 0}, 1, &c), c);
    EXPECT_TRUE(CircleCircleContact({0, 0, 0}, 1, {1.5f, 0, 0}, 1, nullptr));
}

TEST(ContactGeneration, BoxBox)
{
    Contact c;
    // Point: the first corner of b inside a, else a corner of b picked by a corner of a inside b.
    Check({"overlap on x, b's bottom-left corner inside a", true, {{0.5f, -0.75f, 0}, {1, 0, 0}, 0.5f}},
          BoxBoxContact({0, 0, 0}, 2, 2, {2, 0.25f, 0}, 3, 2, &c), c);
    Check({"b to the left: normal flips, b's bottom-right corner", true, {{-0.5f, -1, 0}, {-1, 0, 0}, 0.5f}},
          BoxBoxContact({0, 0, 0}, 2, 2, {-1.5f, 0, 0}, 2, 2, &c), c);
    Check({"overlap on y", true, {{-1, 0.75f, 0}, {0, 1, 0}, 0.25f}},
          BoxBoxContact({0, 0, 0}, 2, 2, {0, 1.75f, 0}, 2, 2, &c), c);
    Check({"equal overlaps choose y", true, {{0.5f, 0.5f, 0}, {0, 1, 0}, 0.5f}},
          BoxBoxContact({0, 0, 0}, 2, 2, {1.5f, 1.5f, 0}, 2, 2, &c), c);
    Check({"b inside a", true, {{-0.5f, 0.5f, 0}, {0, 1, 0}, 2.5f}},
          BoxBoxContact({0, 0, 0}, 4, 4, {0, 0, 0}, 1, 1, &c), c);
    Check({"a inside b: b's bottom-right corner", true, {{2, -2, 0}, {0, 1, 0}, 2.5f}},
          BoxBoxContact({0, 0, 0}, 1, 1, {0, 0, 0}, 4, 4, &c), c);
    Check({"apart", false, {}}, BoxBoxContact({0, 0, 0}, 2, 2, {2.5f, 0, 0}, 2, 2, &c), c);
}

TEST(ContactGeneration, BoxCircle)
{
    Contact c;
    Check({"circle right of box", true, {{1, 0, 0}, {1, 0, 0}, 0.5f}},
          BoxCircleContact({0, 0, 0}, 2, 2, {1.5f, 0, 0}, 1, &c), c);
    Check({"circle below box", true, {{0.25f, -1, 0}, {0, -1, 0}, 0.5f}},
          BoxCircleContact({0, 0, 0}, 2, 2, {0.25f, -1.5f, 0}, 1, &c), c);
    Check({"centre inside, nearer the right side", true, {{0.75f, 0.1f, 0.5f}, {1, 0, 0}, 0.25f + 0.5f}},
          BoxCircleContact({0, 0, 0}, 2, 2, {0.75f, 0.1f, 0.5f}, 0.5f, &c), c);
    Check({"off the corner, apart", false, {}}, BoxCircleContact({0, 0, 0}, 2, 2, {1.8f, 1.8f, 0}, 1, &c), c);
}

TEST(ContactGeneration, OrientedBoxCircleTurnsBack)
{
    Contact c;
    // A quarter-turned 4 x 2 box: its long side is vertical, so the circle to its right touches
    // the short half-extent 1 and the normal points along +x.
    Check({"quarter turn", true, {{1, 0, 0}, {1, 0, 0}, 0.5f}},
          OrientedBoxCircleContact({0, 0, 0}, 4, 2, kPi / 2, {1.5f, 0, 0}, 1, &c), c);
    const float h = std::sqrt(0.5f);
    Check({"diamond", true, {{h, h, 0}, {h, h, 0}, 0.5f}},
          OrientedBoxCircleContact({0, 0, 0}, 2, 2, kPi / 4, {1.5f * h, 1.5f * h, 0}, 1, &c), c);
}

TEST(ContactGeneration, OrientedBoxBoxPointsFromSecondToFirst)
{
    Contact c;
    // b overlaps a's right side by 0.5: the contact normal points from b towards a (-x) and the
    // penetration is -0.5, so normal * penetration still points from a to b.
    Check({"side by side", true, {{1.5f - 1.0f, 1, 0}, {-1, 0, 0}, -0.5f}},
          OrientedBoxBoxContact(Rect({0, 0, 0}, 2, 2, 0), Rect({1.5f, 0, 0}, 2, 2, 0), &c), c);
    EXPECT_GT(glm::dot(c.normal * c.penetration, glm::vec3(1, 0, 0)), 0.0f);
    Check({"apart", false, {}}, OrientedBoxBoxContact(Rect({0, 0, 0}, 2, 2, 0), Rect({3, 0, 0}, 2, 2, 0), &c), c);
    // Crossed bars overlap, yet no corner of either lies inside the other: no contact.
    Check({"crossed bars", false, {}},
          OrientedBoxBoxContact(Rect({0, 0, 0}, 2, 1, 0), Rect({0, 0, 0}, 2, 1, kPi / 2), &c), c);
    EXPECT_FALSE(OrientedBoxBoxContact(Rect({0, 0, 0}, 2, 2, 0), Rect({1.5f, 0, 0}, 2, 2, 0), nullptr));
}

// The inline least and most answer as std::fmin and std::fmax do, bit for bit, not-a-number
// operands included. For two zeros the C library may answer either sign (a plain and an
// instrumented build of this engine differ), so there they take the second, in every build.
TEST(ContactGeneration, LeastAndMostAnswerAsTheCLibrary)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 2.5f, 1e-40f, -1e-40f, 3e38f, inf, -inf, nan};
    auto bits = [](float v) {
        std::uint32_t b;
        std::memcpy(&b, &v, sizeof b);
        return b;
    };
    for (float x : values) {
        for (float y : values) {
            const float least = StaticShapes::Least(x, y), most = StaticShapes::Most(x, y);
            if (x == 0.0f && y == 0.0f) {
                EXPECT_EQ(bits(y), bits(least)) << x << ", " << y;
                EXPECT_EQ(bits(y), bits(most)) << x << ", " << y;
                continue;
            }
            const float fmin = std::fmin(x, y), fmax = std::fmax(x, y);
            if (std::isnan(fmin))
                EXPECT_TRUE(std::isnan(least)) << x << ", " << y;
            else
                EXPECT_EQ(bits(fmin), bits(least)) << x << ", " << y;
            if (std::isnan(fmax))
                EXPECT_TRUE(std::isnan(most)) << x << ", " << y;
            else
                EXPECT_EQ(bits(fmax), bits(most)) << x << ", " << y;
        }
    }
}
