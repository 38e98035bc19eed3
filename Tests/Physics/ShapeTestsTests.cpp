/*
 * Checks the yes-or-no overlap tests between points, circles, upright rectangles and turned
 * rectangles. Each table calls the functions while it is being built and stores the answer beside
 * the expected one; the loop after it only compares and names the failing row. The rows hold to
 * shared rules: touching counts as overlap, while a shape without extent or a NaN input gives
 * false.
 */
#include <limits>

#include <gtest/gtest.h>

#include "Physics/TestShapes.h"

#include "Physics/ShapeTests.h"

using namespace Orvax;
using namespace Orvax::Physics;

using OrvaxTest::Rect;

namespace {
// Rounded to float, so the cosine of kPi / 2 is tiny rather than zero. The quarter-turned square
// must still contain a point exactly on its edge.
constexpr float kPi = 3.14159265f;
// NaN makes ordered comparisons false. A test written as "outside if distance > radius" would
// therefore report contact, and the NaN rows guard against that.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

}  // namespace

TEST(ShapeTests, PointTests)
{
    // The field actual holds a finished result, not a call to make later. To step into a failing
    // row, break in the table's initializer, since the loop runs after every call has returned.
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // The 2x2 diamond has its corner at sqrt(2) = 1.414, between the points at 1.4 and 1.42. The
    // 4x1 bar fixes the direction of rotation, which a square at this angle cannot: (1.2, 1.2)
    // lies 1.697 along the bar, within its half length of 2, while (1.2, -1.2) lies 1.697 across
    // it, beyond its half width of 0.5. Turning the point the wrong way would swap the two
    // answers.
    const Case cases[] = {
        {"point on circle boundary", StaticPointToStaticCircle({1, 0, 0}, {0, 0, 0}, 1), true},
        {"point past circle", StaticPointToStaticCircle({1.001f, 0, 0}, {0, 0, 0}, 1), false},
        {"circle distance is 3D", StaticPointToStaticCircle({0, 0, 1.5f}, {0, 0, 0}, 1), false},
        {"point on square edge", StaticPointToStaticRect({0, 1, 0}, {0, 0, 0}, 2, 2), true},
        {"point past square edge", StaticPointToStaticRect({0, 1.001f, 0}, {0, 0, 0}, 2, 2), false},
        {"rect test ignores z", StaticPointToStaticRect({0, 0, 50}, {0, 0, 0}, 2, 2), true},
        {"edge of unrotated oriented square", StaticPointToOrientedRect({0, 1, 0}, {0, 0, 0}, 2, 2, 0), true},
        {"edge of quarter-turned square", StaticPointToOrientedRect({0, 1, 0}, {0, 0, 0}, 2, 2, kPi / 2), true},
        {"inside corner of diamond", StaticPointToOrientedRect({1.4f, 0, 0}, {0, 0, 0}, 2, 2, kPi / 4), true},
        {"past corner of diamond", StaticPointToOrientedRect({1.42f, 0, 0}, {0, 0, 0}, 2, 2, kPi / 4), false},
        {"long diagonal bar contains (1.2,1.2)", StaticPointToOrientedRect({1.2f, 1.2f, 0}, {0, 0, 0}, 4, 1, kPi / 4),
         true},
        {"long diagonal bar misses (1.2,-1.2)", StaticPointToOrientedRect({1.2f, -1.2f, 0}, {0, 0, 0}, 4, 1, kPi / 4),
         false},
        {"zero radius never contains", StaticPointToStaticCircle({0, 0, 0}, {0, 0, 0}, 0), false},
        {"zero-width rect never contains", StaticPointToStaticRect({0, 0, 0}, {0, 0, 0}, 0, 2), false},
        {"zero-size oriented rect never contains", StaticPointToOrientedRect({0, 0, 0}, {0, 0, 0}, 2, 0, 1), false},
        {"NaN point in circle", StaticPointToStaticCircle({kNaN, 0, 0}, {0, 0, 0}, 1), false},
        {"NaN point in rect", StaticPointToStaticRect({kNaN, 0, 0}, {0, 0, 0}, 2, 2), false},
        {"NaN rotation", StaticPointToOrientedRect({0, 0, 0}, {0, 0, 0}, 2, 2, kNaN), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}

// Depth matters once a circle is involved: a circle of radius 1 lifted by 2 in z misses the
// rectangle under it, although the point-in-rectangle test takes no notice of z.
TEST(ShapeTests, ShapeAgainstShape)
{
    struct Case {
        const char* what;
        bool actual;
        bool expected;
    };
    // The circle at (1.8, 1.8) is only 0.8 from the corner (1, 1) on each axis, but 1.131 in a
    // straight line, so comparing the axes separately would wrongly report contact. A circle of
    // radius 0.1 inside the rectangle reaches no edge and still overlaps. The diamond's corner
    // plus the radius gives 2.4142, between 2.414 and 2.43. At (1.6, 1.6) the circle is 2.263
    // along the bar, past 2 + 0.1. The small square beside the bar is 1.697 across it, more than
    // 0.5 plus its own half diagonal of 0.141.
    const Case cases[] = {
        {"unit circles 2 apart touch", StaticCircleToStaticCircle({0, 0, 0}, 1, {2, 0, 0}, 1), true},
        {"unit circles 2.001 apart", StaticCircleToStaticCircle({0, 0, 0}, 1, {2.001f, 0, 0}, 1), false},
        {"circles at the same centre", StaticCircleToStaticCircle({0, 0, 0}, 1, {0, 0, 0}, 1), true},
        {"zero-radius circle", StaticCircleToStaticCircle({0, 0, 0}, 0, {0, 0, 0}, 1), false},
        {"squares sharing an edge", StaticRectToStaticRect({0, 0, 0}, 2, 2, {2, 0, 0}, 2, 2), true},
        {"squares 0.001 apart", StaticRectToStaticRect({0, 0, 0}, 2, 2, {2.001f, 0, 0}, 2, 2), false},
        {"squares sharing a top edge", StaticRectToStaticRect({0, 0, 0}, 2, 2, {0, 2, 0}, 2, 2), true},
        {"squares apart in y", StaticRectToStaticRect({0, 0, 0}, 2, 2, {0, -2.001f, 0}, 2, 2), false},
        {"zero-size rect against rect", StaticRectToStaticRect({0, 0, 0}, 0, 0, {0, 0, 0}, 2, 2), false},
        {"NaN centre against rect", StaticRectToStaticRect({kNaN, 0, 0}, 2, 2, {0, 0, 0}, 2, 2), false},
        {"circle touching rect side", StaticRectToStaticCirlce({0, 0, 0}, 2, 2, {2, 0, 0}, 1), true},
        {"circle off rect corner", StaticRectToStaticCirlce({0, 0, 0}, 2, 2, {1.8f, 1.8f, 0}, 1), false},
        {"circle centre inside rect", StaticRectToStaticCirlce({0, 0, 0}, 2, 2, {0.5f, 0, 0}, 0.1f), true},
        {"circle depth separates from rect", StaticRectToStaticCirlce({0, 0, 0}, 2, 2, {0, 0, 2}, 1), false},
        {"NaN circle against rect", StaticRectToStaticCirlce({0, 0, 0}, 2, 2, {kNaN, 0, 0}, 1), false},
        {"circle touching diamond corner", OrientedRectToStaticCirlce({0, 0, 0}, 2, 2, kPi / 4, {2.414f, 0, 0}, 1),
         true},
        {"circle past diamond corner", OrientedRectToStaticCirlce({0, 0, 0}, 2, 2, kPi / 4, {2.43f, 0, 0}, 1), false},
        {"circle on the diagonal bar", OrientedRectToStaticCirlce({0, 0, 0}, 4, 1, kPi / 4, {1.2f, 1.2f, 0}, 0.1f),
         true},
        {"circle past the bar's end", OrientedRectToStaticCirlce({0, 0, 0}, 4, 1, kPi / 4, {1.6f, 1.6f, 0}, 0.1f),
         false},
        {"zero-radius circle against diamond", OrientedRectToStaticCirlce({0, 0, 0}, 2, 2, kPi / 4, {0, 0, 0}, 0),
         false},
        {"bar and small square on it",
         OrientedRectToOrientedRect(Rect({0, 0, 0}, 4, 1, kPi / 4), Rect({1.2f, 1.2f, 0}, 0.2f, 0.2f, 0)), true},
        {"bar and small square beside it",
         OrientedRectToOrientedRect(Rect({0, 0, 0}, 4, 1, kPi / 4), Rect({1.2f, -1.2f, 0}, 0.2f, 0.2f, 0)), false},
        {"crossed 2x1 bars", OrientedRectToOrientedRect(Rect({0, 0, 0}, 2, 1, 0), Rect({0, 0, 0}, 2, 1, kPi / 2)),
         true},
        {"2x1 bars 3 apart", OrientedRectToOrientedRect(Rect({0, 0, 0}, 2, 1, 0), Rect({3, 0, 0}, 2, 1, 0)), false},
        {"2x1 bars touching", OrientedRectToOrientedRect(Rect({0, 0, 0}, 2, 1, 0), Rect({2, 0, 0}, 2, 1, 0)), true},
        {"zero-size oriented rect", OrientedRectToOrientedRect(Rect({0, 0, 0}, 0, 0, 0), Rect({0, 0, 0}, 2, 1, 0)),
         false},
        {"NaN oriented rect far away",
         OrientedRectToOrientedRect(Rect({kNaN, 50, 0}, 2, 1, 0), Rect({0, 0, 0}, 2, 1, 0)), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.what;
}
