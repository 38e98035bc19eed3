/*
 * Checks how Path2D and LineSegment2D turn points into segments, normals and lengths, and how
 * queries by distance or position read them. Points are pushed first; UpdatePathLocal then derives
 * the rest, so a query sees the state of the last rebuild. Three or more points close back to the
 * first, two stay open. Empty paths, repeated points and NaN must still give defined answers, such
 * as zero or the first point.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Path/Path2D.h"

using namespace Orvax;
using Orvax::Path::LineSegment2D;
using Orvax::Path::Path2D;

namespace {
// Rebuilds once, after the last point, so the segments cover the whole list. Settings that steer
// the rebuild have to be set before it, which this helper leaves no room for.
Path2D MakePath(std::initializer_list<glm::vec3> points)
{
    Path2D path;
    for (const glm::vec3& p : points)
        path.Push(p);
    path.UpdatePathLocal();
    return path;
}

// Counter-clockwise 10 x 10 square: outward normals after the flip.
Path2D Square() { return MakePath({{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}); }

void ExpectVec(const glm::vec3& expected, const glm::vec3& actual, float tolerance = 1e-5f)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
}  // namespace

TEST(Path2D, TwoPointsMakeOneOpenSegmentWithTwoEqualPointNormals)
{
    Path2D path = MakePath({{0, 0, 0}, {3, 0, 4}});
    ASSERT_EQ(path.SegmentCount(), 1u);
    ASSERT_EQ(path.pointNormals.size(), 2u);
    EXPECT_EQ(path.pointNormals[0], path.pointNormals[1]);
    // The normal is the x/y direction turned a quarter turn counter-clockwise, (x, y) to (-y, x),
    // and scaled to 1: (3, 0) gives (0, 1). The z step of 4 plays no part in it.
    ExpectVec({0, 1, 0}, path.segments[0].normal);
    EXPECT_FLOAT_EQ(path.GetTotalLength(), 5.0f);  // z counts in the length
}

TEST(Path2D, TriangleIsClosedAndItsLengthIncludesTheClosingSegment)
{
    Path2D path = MakePath({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
    ASSERT_EQ(path.SegmentCount(), 3u);
    ExpectVec({4, 3, 0}, path.segments[2].start);
    ExpectVec({0, 0, 0}, path.segments[2].end);
    EXPECT_FLOAT_EQ(path.GetTotalLength(), 12.0f);
    ASSERT_EQ(path.cumulativeLengths.size(), 3u);
    EXPECT_FLOAT_EQ(path.cumulativeLengths[0], 4.0f);
    EXPECT_FLOAT_EQ(path.cumulativeLengths[1], 7.0f);
}

// isCCW decides whether the quarter-turn normal is negated. The first bottom edge runs along (1,
// 0) and is flipped from (0, 1) to (0, -1); the second runs along (-1, 0) and gets (0, -1)
// unflipped. Both face outwards, and the surface type follows the final normal.
TEST(Path2D, ReversedPolygonKeepsNormalsOnTheSameSide)
{
    Path2D ccw = Square();
    Path2D cw = MakePath({{0, 10, 0}, {10, 10, 0}, {10, 0, 0}, {0, 0, 0}});
    EXPECT_TRUE(ccw.isCCW);
    EXPECT_FALSE(cw.isCCW);
    // Bottom edge of each: (0,0)->(10,0) in the first, (10,0)->(0,0) in the second.
    ExpectVec({0, -1, 0}, ccw.segments[0].normal);
    ExpectVec({0, -1, 0}, cw.segments[2].normal);
    EXPECT_EQ(ccw.segments[0].type, Path::Ceil);
    // The top edge faces up: a floor.
    EXPECT_EQ(cw.segments[0].type, Path::Floor);
    ExpectVec({0, 1, 0}, cw.segments[0].normal);
}

TEST(Path2D, ManualOrientationIsLeftAlone)
{
    Path2D path;
    // 0 stops the rebuild from working out the winding. These points run counter-clockwise, so
    // otherwise isCCW would become true and the normal (0, -1).
    path.orientation = 0;
    path.isCCW = false;
    for (glm::vec3 p : {glm::vec3(0, 0, 0), glm::vec3(10, 0, 0), glm::vec3(10, 10, 0)})
        path.Push(p);
    path.UpdatePathLocal();
    EXPECT_FALSE(path.isCCW);
    ExpectVec({0, 1, 0}, path.segments[0].normal);
}

// No float angle has a sinf of exactly 0.25, so that threshold is checked from both sides;
// -0.1 is reached exactly by the direction (-100, -994.987427).
TEST(LineSegment2D, SurfaceClassThresholds)
{
    struct Case {
        glm::vec3 direction;
        int type;
    };
    // The sine of the normal angle is x over the x/y length. At a length of about 1000, -100 gives
    // -0.1, still a ceiling, while -99.9 is a wall; 251 gives 0.251, a floor, and 249 about 0.249,
    // a wall.
    for (Case c : {Case{{-100.0f, -994.987427f, 0}, Path::Ceil}, Case{{-99.9f, -995.0f, 0}, Path::Wall},
                   Case{{251.0f, -968.0f, 0}, Path::Floor}, Case{{249.0f, -968.0f, 0}, Path::Wall},
                   Case{{1, 0, 0}, Path::Floor}, Case{{-1, 0, 0}, Path::Ceil}, Case{{0, 1, 0}, Path::Wall}}) {
        LineSegment2D s({0, 0, 0}, c.direction, false);
        EXPECT_EQ(s.type, c.type) << c.direction.x << "," << c.direction.y << " sine " << sinf(s.normalAngle);
    }
    EXPECT_EQ(sinf(LineSegment2D({0, 0, 0}, {-100.0f, -994.987427f, 0}, false).normalAngle), -0.1f);
}

TEST(LineSegment2D, FigureOfASegment)
{
    LineSegment2D s({1, 1, 0}, {1, 5, 0}, false);
    ExpectVec({-1, 0, 0}, s.normal);
    EXPECT_NEAR(s.normalAngle, 3.1415927f, 1e-6f);
    EXPECT_NEAR(s.rotation, 3.1415927f - 1.5707964f, 1e-6f);
    EXPECT_FLOAT_EQ(s.planeDistance, -1.0f);
    EXPECT_FLOAT_EQ(s.length, 4.0f);
    LineSegment2D flipped({1, 1, 0}, {1, 5, 0}, true);
    EXPECT_TRUE(flipped.flipped);
    ExpectVec({1, 0, 0}, flipped.normal);
    // The flip negates z as well, turning 0 into -0. The two compare equal, so the sign bit has to
    // be read.
    EXPECT_TRUE(std::signbit(flipped.normal.z));
}

TEST(LineSegment2D, CoincidentEndsHaveNoNormalAndNoNaN)
{
    // The ends differ in z alone, so the x/y direction is zero. Normalizing it unguarded would
    // divide 0 by 0 and spread NaN into the angle and plane distance.
    LineSegment2D s({2, 2, 0}, {2, 2, 7}, false);
    ExpectVec({0, 0, 0}, s.normal);
    EXPECT_FLOAT_EQ(s.length, 7.0f);
    EXPECT_FALSE(std::isnan(s.normalAngle));
    EXPECT_FALSE(std::isnan(s.planeDistance));
}

TEST(LineSegment2D, SignedDistanceAndConvexInclusion)
{
    Path2D square = Square();
    LineSegment2D* sides = &square.segments[0];
    EXPECT_FLOAT_EQ(Path::StaticPointToStaticLineSegment({5, -3, 0}, sides), 3.0f);
    EXPECT_FLOAT_EQ(Path::StaticPointToStaticLineSegment({5, 3, 0}, sides), -3.0f);

    struct Case {
        glm::vec3 p;
        size_t count;
        bool inside;
    };
    // Inside means in front of no side, with distance 0 still inside, so edges and corners count
    // and zero sides exclude nothing. A test that merely rejects distances above 0 would let NaN
    // in, as that comparison is false.
    for (Case c :
         {Case{{50, 50, 0}, 0, true}, Case{{5, 5, 0}, 4, true}, Case{{5, 0, 0}, 4, true}, Case{{0, 0, 0}, 4, true},
          Case{{5, -0.01f, 0}, 4, false}, Case{{11, 5, 0}, 4, false}, Case{{kNaN, 5, 0}, 4, false}}) {
        EXPECT_EQ(Path::PointInLineSegments(c.p, sides, c.count), c.inside) << c.p.x << "," << c.p.y;
    }
}

TEST(Path2D, SampleDistance)
{
    Path2D square = Square();
    struct Case {
        float d;
        glm::vec3 expected;
    };
    // Negative and NaN distances answer the first point. 15 uses up the first side's 10 and goes 5
    // up the second, to (10, 5); 35 is 5 into the closing side.
    for (Case c : {Case{0, {0, 0, 0}}, Case{-5, {0, 0, 0}}, Case{kNaN, {0, 0, 0}}, Case{4, {4, 0, 0}},
                   Case{10, {10, 0, 0}}, Case{15, {10, 5, 0}}, Case{35, {0, 5, 0}}, Case{40, {0, 0, 0}},
                   // Past the total: the last listed point, not the start where the loop closes.
                   Case{40.5f, {0, 10, 0}}}) {
        ExpectVec(c.expected, square.SampleDistance(c.d));
    }
    square.pivot = {100, 0, 0};
    square.UpdatePathLocal();
    ExpectVec({-90, 5, 0}, square.SampleDistanceLocal(15));
    ExpectVec({10, 5, 0}, square.SampleDistance(15));

    EXPECT_EQ(Path2D().SampleDistance(3), glm::vec3(0.0f));
    Path2D single = MakePath({{7, 8, 9}});
    EXPECT_EQ(single.SampleDistance(3), glm::vec3(7, 8, 9));
}

TEST(Path2D, SegmentSelectionByDistance)
{
    Path2D square = Square();
    struct Case {
        float d;
        size_t segment;
    };
    for (Case c : {Case{0, 0}, Case{9.99f, 0}, Case{10, 1}, Case{25, 2}, Case{39.9f, 3}, Case{40, 0}, Case{100, 0},
                   Case{kNaN, 0}}) {
        EXPECT_EQ(square.GetSegmentIdxFromDistance(c.d), c.segment) << c.d;
        EXPECT_EQ(square.GetSegNormalFromDistance(c.d), square.segments[c.segment].normal) << c.d;
    }
    // The float index is cut to a whole number, 2.9 to 2, while 4, -1 and NaN give the zero
    // vector.
    EXPECT_EQ(square.GetSegNormalFromIdx(2.9f), square.segments[2].normal);
    for (float bad : {4.0f, -1.0f, kNaN})
        EXPECT_EQ(square.GetSegNormalFromIdx(bad), glm::vec3(0.0f)) << bad;

    Path2D empty;
    EXPECT_EQ(empty.GetTotalLength(), 0.0f);
    EXPECT_EQ(empty.GetSegmentIdxFromDistance(1), 0u);
    EXPECT_EQ(empty.GetSegNormalFromDistance(1), glm::vec3(0.0f));
}

// Both point queries name the first point whose distance along the path lies strictly ahead of d.
TEST(Path2D, PointSelectionByDistanceFollowsOneRule)
{
    Path2D square = Square();  // points at distances 0, 10, 20, 30; the loop closes at 40
    Path2D open = MakePath({{0, 0, 0}, {10, 0, 0}});
    struct Case {
        const Path2D* path;
        float d;
        size_t point;
    };
    // 10 gives point 2, at distance 20, since point 1 is not strictly ahead. At 35 the next point
    // is the start, reached again at 40; past that, and at the end of the open path, the fallback
    // is also 0.
    for (Case c : {Case{&square, -1, 0}, Case{&square, 0, 1}, Case{&square, 5, 1}, Case{&square, 10, 2},
                   Case{&square, 29.9f, 3}, Case{&square, 35, 0}, Case{&square, 50, 0}, Case{&square, kNaN, 0},
                   Case{&open, -1, 0}, Case{&open, 5, 1}, Case{&open, 10, 0}}) {
        EXPECT_EQ(c.path->GetPointIdxFromDistance(c.d), c.point) << c.d;
        EXPECT_EQ(c.path->GetPointNormalFromDistance(c.d), c.path->pointNormals[c.point]) << c.d;
    }
    EXPECT_EQ(Path2D().GetPointIdxFromDistance(3), 0u);
    EXPECT_EQ(Path2D().GetPointNormalFromDistance(3), glm::vec3(0.0f));
}

TEST(Path2D, PointNormalsBisectTheirSegments)
{
    Path2D square = Square();
    ASSERT_EQ(square.pointNormals.size(), 4u);
    const float h = std::sqrt(0.5f);
    // Point 0 joins the closing side, normal (-1, 0), and the first, normal (0, -1); their sum
    // scaled to length 1 is (-h, -h).
    ExpectVec({-h, -h, 0}, square.pointNormals[0]);
    ExpectVec({h, -h, 0}, square.pointNormals[1]);
    ExpectVec({h, h, 0}, square.pointNormals[2]);
}

TEST(Path2D, ClosestSegmentByWedges)
{
    // A block with a dip in its top: inside it the wedges of segments 1 and 3 overlap.
    Path2D path = MakePath({{0, 0, 0}, {10, -5, 0}, {20, 0, 0}, {20, -30, 0}, {0, -30, 0}});
    Array<size_t> found;
    found.push_back(99);  // the overload appends, it does not clear
    // The point lies straight below the dip at point 1, where segment 0 ends and segment 1 starts;
    // of those two, segment 1 alone is reported.
    path.FindClosestSegmentFromPoint({10, -17.5f, 0}, found);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[1], 1u);
    EXPECT_EQ(found[2], 3u);
    EXPECT_EQ(path.FindClosestSegmentFromPoint({10, -17.5f, 0}), 3u);  // the higher index wins
    // The closing segment is never a candidate, and nothing found answers 0.
    EXPECT_EQ(Path2D().FindClosestSegmentFromPoint({1, 1, 0}), 0u);
}

TEST(Path2D, ClosestPointAndDistanceFromPoint)
{
    Path2D path = MakePath({{0, 0, 0}, {10, 0, 0}});
    ExpectVec({10, 0, 0}, path.FindClosestPointFromPoint({7, 3, 0}));
    ExpectVec({0, 0, 0}, path.FindClosestPointFromPoint({2, 3, 0}));
    ExpectVec({10, 0, 0}, path.FindClosestPointFromPoint({5, 3, 0}));  // a tie goes to the end point
    EXPECT_EQ(Path2D().FindClosestPointFromPoint({1, 1, 0}), glm::vec3(0.0f));

    // On the path: the sampled position coincides with p and the distance comes back at once.
    EXPECT_FLOAT_EQ(path.FindDistanceFromPoint({4, 0, 0}), 4.0f);
    EXPECT_FLOAT_EQ(path.FindDistanceFromPoint({2, 0, 0}), 2.0f);
    EXPECT_EQ(Path2D().FindDistanceFromPoint({1, 1, 0}), 0.0f);
}

TEST(Path2D, EditingAndSmallQueries)
{
    Path2D path = MakePath({{0, 0, 0}, {3, 4, 0}, {6, 0, 0}});
    EXPECT_FLOAT_EQ(path.GetSegmentSlope(0), 4.0f / 3.0f);
    EXPECT_FLOAT_EQ(path.GetSegmentSlope(1), -4.0f / 3.0f);
    EXPECT_EQ(path.GetSegmentSlope(2), 0.0f);  // no point after the last
    EXPECT_TRUE(path.Find({3, 4, 0}));
    EXPECT_FALSE(path.Find({3, 4.0001f, 0}));
    path.Remove(3);
    path.Remove(100);
    EXPECT_EQ(path.Size(), 3u);
    path.Remove(1);
    ASSERT_EQ(path.Size(), 2u);
    EXPECT_EQ(path.points[1], glm::vec3(6, 0, 0));
    EXPECT_EQ(path.SegmentCount(), 3u);  // nothing is rebuilt until asked

    EXPECT_FLOAT_EQ(Path2D::Distance({0, 0, 0}, {2, 3, 6}), 7.0f);
    // The first argument is the axis: dot product 8 over squared length 16 gives half of (4, 0,
    // 0). The z of 1 is absent from the perpendicular part too.
    ExpectVec({2, 0, 0}, Path2D::Project({4, 0, 0}, {2, 5, 1}));
    ExpectVec({0, 5, 0}, Path2D::ProjectPerp({4, 0, 0}, {2, 5, 1}));
    EXPECT_FLOAT_EQ(Path2D::LengthSq({1, 2, 2}), 9.0f);

    // Ink ranges outlive Clear, unlike points and segments.
    path.inkRanges.push_back({1, 2, 0});
    path.Clear();
    EXPECT_EQ(path.Size(), 0u);
    EXPECT_EQ(path.SegmentCount(), 0u);
    EXPECT_EQ(path.inkRanges.size(), 1u);
}

TEST(Path2D, CopiesAndMovesAreDeep)
{
    Path2D source = Square();
    Path2D copy = source;
    Path2D moved = std::move(source);
    copy.points[0] = {-1, -1, 0};
    EXPECT_EQ(moved.points[0], glm::vec3(0.0f));
    // Moving copies too: the source keeps its 4 points.
    EXPECT_EQ(source.Size(), 4u);
    EXPECT_EQ(moved.SegmentCount(), 4u);
}

TEST(Path2D, RepeatedPointsGiveNoNaN)
{
    // All three segments have length 0, so sampling and normalizing must avoid dividing by it.
    Path2D path = MakePath({{1, 1, 0}, {1, 1, 0}, {1, 1, 0}});
    for (float d : {0.0f, 0.5f, 5.0f}) {
        const glm::vec3 p = path.SampleDistance(d);
        EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z)) << d;
    }
    for (size_t i = 0; i < path.pointNormals.size(); ++i)
        EXPECT_EQ(path.pointNormals[i], glm::vec3(0.0f));
    EXPECT_EQ(path.FindDistanceFromPoint({5, 5, 0}), 0.0f);
}
