/*
 * Checks the steps that turn a path of points into meshes: cutting the outline into triangles,
 * building the inner, edge and ceiling models, and laying ink along the path. Triangulation and
 * the ink functions are tried on plain data, while the PathMeshes tests add a path to a space and
 * read the triangles and vertices it produces. The ink functions work on a range list and a stroke
 * width held by the caller, so the outcome of a call depends on the calls before it. Expected
 * counts follow from three vertices per triangle and two triangles per quad.
 */
#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "Graphics/Model.h"
#include "Support/PipelineFixture.h"
#include "Path/InkMesh.h"
#include "Path/PathTerrain.h"
#include "Path/Triangulation.h"

using namespace Orvax;
using namespace Orvax::Path;
using PathTest::AddPath;

namespace {

// Gives a nested brace list a definite type, so that in the tables below it cannot be taken for
// another vector constructor.
std::vector<glm::dvec2> Outline(std::initializer_list<glm::dvec2> points) { return points; }

// Signed area, half the cross product of two sides: positive for counter-clockwise corners,
// negative for clockwise, zero when they are in line. For (0,0) (10,0) (0,10) it is 0.5 * (10 * 10
// - 0 * 0) = 50.
double Area(const Triangle2D& t)
{
    return 0.5 * ((t[1].x - t[0].x) * (t[2].y - t[0].y) - (t[2].x - t[0].x) * (t[1].y - t[0].y));
}

// The signs are kept, so a clockwise triangle lowers the sum.
double TotalArea(const std::vector<Triangle2D>& triangles)
{
    double sum = 0.0;
    for (const Triangle2D& t : triangles)
        sum += Area(t);
    return sum;
}

}  // namespace

TEST(Triangulation, SimpleOutlinesCoverTheirAreaWithCounterClockwiseTriangles)
{
    struct Case {
        const char* name;
        std::vector<glm::dvec2> outline;
        std::size_t triangles;
        double area;
    };
    // An outline of n corners gives n - 2 triangles, and the corner in the middle of a straight
    // side counts too: five corners make three. The L shape is a 20 by 10 bar plus a 10 by 10
    // block, so 300.
    const Case cases[] = {
        {"triangle", Outline({{0, 0}, {10, 0}, {0, 10}}), 1, 50.0},
        {"square", Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}}), 2, 10000.0},
        {"L shape", Outline({{0, 0}, {20, 0}, {20, 10}, {10, 10}, {10, 20}, {0, 20}}), 4, 300.0},
        {"collinear side", Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), 3, 100.0},
    };
    for (const Case& c : cases) {
        std::vector<Triangle2D> out;
        ASSERT_TRUE(Triangulate(c.outline, out)) << c.name;
        EXPECT_EQ(out.size(), c.triangles) << c.name;
        EXPECT_NEAR(TotalArea(out), c.area, 1e-3) << c.name;
        // The sum alone could hide a flipped or empty triangle, so each one has to be positive by
        // itself.
        for (const Triangle2D& t : out)
            EXPECT_GT(Area(t), 0.0) << c.name;
    }
}

TEST(Triangulation, TheCollinearMiddleCornerIsNeverAnEar)
{
    std::vector<Triangle2D> out;
    ASSERT_TRUE(Triangulate(Outline({{0, 0}, {5, 0}, {10, 0}, {10, 10}, {0, 10}}), out));
    // An ear at (5, 0) would be the zero-area triangle (0,0) (5,0) (10,0).
    for (const Triangle2D& t : out)
        EXPECT_FALSE(t[1] == glm::vec2(5, 0) && t[0].y == 0 && t[2].y == 0);
}

TEST(Triangulation, DegenerateOutlinesFailAndLeaveTheOutputAlone)
{
    const std::vector<glm::dvec2> cases[] = {
        Outline({{0, 0}, {10, 0}}),
        Outline({{0, 0}, {10, 10}, {20, 20}}),                         // no area
        Outline({{0, 0}, {10, 0}, {10, 0}, {10, 10}, {0, 10}}),        // a repeated corner
        Outline({{0, 0}, {10, 10}, {10, 0}, {0, 10}}),                 // a bow tie
        Outline({{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, -50}}),  // crossing sides
    };
    for (const auto& outline : cases) {
        // Starts with one triangle in it, so that clearing the output or adding to it on failure
        // would change the size.
        std::vector<Triangle2D> out(1);
        EXPECT_FALSE(Triangulate(outline, out)) << outline.size() << " corners";
        EXPECT_EQ(out.size(), 1u);
    }
}

// Paths build GPU models, so these tests need the pipeline fixture; the triangulation and ink
// range tests do without it.
class PathMeshes : public OrvaxTest::PipelineTest {};

TEST_F(PathMeshes, ASquareTriangulatesTheSameInEitherOrientation)
{
    PathComponent* ccw = AddPath(mSpace, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    // The same square with its corners in reverse order.
    PathComponent* cw = AddPath(mSpace, {{0, 100, 0}, {100, 100, 0}, {100, 0, 0}, {0, 0, 0}});
    ASSERT_TRUE(ccw->path.isCCW);
    ASSERT_FALSE(cw->path.isCCW);
    for (PathComponent* pc : {ccw, cw}) {
        ASSERT_EQ(pc->polygonTriangles.size(), 2u);
        EXPECT_NEAR(TotalArea(pc->polygonTriangles), 10000.0, 1e-3);
        // Vertices are not shared between triangles: two triangles make six.
        EXPECT_EQ(pc->polygonModel->GetVertexCount(), 6u);
    }
}

TEST_F(PathMeshes, ASelfCrossingOutlineGivesAnEmptyInnerMeshAndStillAnEdgeBand)
{
    PathComponent* pc = AddPath(mSpace, {{0, 0, 0}, {100, 100, 0}, {100, 0, 0}, {0, 100, 0}});
    EXPECT_TRUE(pc->polygonTriangles.empty());
    EXPECT_EQ(pc->polygonModel->GetVertexCount(), 0u);
    // The band is built per segment and does not depend on the inner mesh: four segments with two
    // triangles each.
    EXPECT_EQ(pc->edgeTriangles.size(), 8u);
}

TEST_F(PathMeshes, InnerTextureCoordinatesStayFiniteOnAFlatPath)
{
    // The points have no height, so a texture coordinate divided by the height of the outline
    // would become infinite or NaN.
    PathComponent* pc = AddPath(mSpace, {{0, 0, 0}, {50, 0, 0}, {100, 0, 0}});
    pc->ComputePolygonMesh();
    for (std::size_t i = 0; i < pc->polygonModel->GetVertexCount(); ++i) {
        EXPECT_TRUE(std::isfinite(pc->polygonModel->GetVertex(i)->mUV.x));
        EXPECT_TRUE(std::isfinite(pc->polygonModel->GetVertex(i)->mUV.y));
    }
}

TEST_F(PathMeshes, EdgeQuadsRepeatAlongEachSegmentAndCeilingsAreFlipped)
{
    struct Case {
        float repeatFactor;
        float maxU;
    };
    // The sides are 100 long, so a factor of 100 repeats the texture once and 50 twice. Zero
    // stands for one repeat and must not be used as a divisor.
    for (const Case c : {Case{100.0f, 1.0f}, Case{50.0f, 2.0f}, Case{0.0f, 1.0f}}) {
        PathComponent* pc = AddPath(mSpace, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
        pc->EdgeRepeatFactor = c.repeatFactor;
        // The path has already built its edges with the former factor, so they are computed again
        // before they are read.
        pc->ComputeEdgeMesh();
        const Graphics::Model& edge = *pc->edgeModel;
        float low = 1e9f, high = -1e9f;
        for (std::size_t i = 0; i < edge.GetVertexCount(); ++i) {
            // The cast is needed because GetVertex is not const. It is allowed, as the model
            // behind the reference is not a const object.
            low = std::min(low, const_cast<Graphics::Model&>(edge).GetVertex(i)->mUV.x);
            high = std::max(high, const_cast<Graphics::Model&>(edge).GetVertex(i)->mUV.x);
        }
        EXPECT_FLOAT_EQ(low, 0.0f) << c.repeatFactor;
        EXPECT_FLOAT_EQ(high, c.maxU) << c.repeatFactor;
    }

    // Normals point out of the terrain: the bottom side of a square faces down, a ceiling.
    PathComponent* pc = AddPath(mSpace, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    // Segment 0 is the bottom side, from (0, 0) to (100, 0), and segment 2 the top side, from
    // (100, 100) to (0, 100).
    ASSERT_EQ(pc->path.segments[0].type, Ceil);
    ASSERT_EQ(pc->path.segments[2].type, Floor);
    // Ceilings go to a model of their own: one quad of 6 vertices there, and the other three sides
    // with 18 in the edge model.
    EXPECT_EQ(pc->ceilingModel->GetVertexCount(), 6u);
    EXPECT_EQ(pc->edgeModel->GetVertexCount(), 18u);
    // The first corner of a quad is (0, 1), flipped to (0, 0) on a ceiling.
    EXPECT_EQ(pc->ceilingModel->GetVertex(0)->mUV, glm::vec2(0.0f, 0.0f));
    EXPECT_EQ(pc->edgeModel->GetVertex(0)->mUV, glm::vec2(0.0f, 1.0f));
}

TEST(InkRanges, OrganizeMergesSameKindAndSplitsOtherKinds)
{
    struct Step {
        glm::vec2 range;
        unsigned kind;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<InkRange> expected;
        float inkWidth;
    };
    // Ranges are compared by index, so their order counts too: painting [20, 30] into [10, 50]
    // leaves the two remainders first and the new range last. The stroke width is the length of
    // the first range, 40 in that case, and the shorter second stroke does not alter it. A
    // reversed range keeps its ends as given, yet has a positive width.
    const Case cases[] = {
        {"first range", {{{10, 30}, 0}}, {{10, 30, 0}}, 20.0f},
        {"same kind overlapping", {{{10, 30}, 0}, {{20, 40}, 0}}, {{10, 40, 0}}, 20.0f},
        {"other kind inside", {{{10, 50}, 0}, {{20, 30}, 1}}, {{10, 20, 0}, {30, 50, 0}, {20, 30, 1}}, 40.0f},
        {"same range twice", {{{10, 30}, 0}, {{10, 30}, 0}}, {{10, 30, 0}}, 20.0f},
        {"other kind replaces", {{{10, 30}, 0}, {{10, 30}, 1}}, {{10, 30, 1}}, 20.0f},
        {"reversed first range", {{{30, 10}, 0}}, {{30, 10, 0}}, 20.0f},
    };
    for (const Case& c : cases) {
        Array<InkRange> ranges;
        float inkWidth = 0.0f;
        for (const Step& s : c.steps)
            OrganizeInk(ranges, inkWidth, s.range, s.kind);
        ASSERT_EQ(ranges.size(), c.expected.size()) << c.name;
        for (std::size_t i = 0; i < ranges.size(); ++i) {
            EXPECT_EQ(ranges[i].from, c.expected[i].from) << c.name << " range " << i;
            EXPECT_EQ(ranges[i].to, c.expected[i].to) << c.name << " range " << i;
            EXPECT_EQ(ranges[i].kind, c.expected[i].kind) << c.name << " range " << i;
        }
        EXPECT_EQ(inkWidth, c.inkWidth) << c.name;
    }
}

TEST(InkRanges, WaterWashesAStrokeAndRemergesRemaindersOnce)
{
    Array<InkRange> ranges;
    float inkWidth = 0.0f;
    OrganizeInk(ranges, inkWidth, {10, 30}, 0);  // stroke width 20
    WaterInk(ranges, inkWidth, 20.0f);
    EXPECT_TRUE(ranges.empty()) << "a range no longer than a stroke is washed away";

    OrganizeInk(ranges, inkWidth, {0, 20}, 0);
    OrganizeInk(ranges, inkWidth, {0, 200}, 1);  // replaces nothing: kinds differ, it starts with it
    ranges.clear();
    // A width of zero lets the next stroke set it, here to 20; the longer stroke after that leaves
    // it alone.
    inkWidth = 0.0f;
    OrganizeInk(ranges, inkWidth, {100, 120}, 0);  // width 20
    OrganizeInk(ranges, inkWidth, {0, 300}, 1);
    ranges.clear();
    // The list was emptied but the width was not, so the water below still washes 20 units, 10 to
    // each side of its centre.
    OrganizeInk(ranges, inkWidth, {0, 20}, 0);
    OrganizeInk(ranges, inkWidth, {40, 200}, 1);
    OrganizeInk(ranges, inkWidth, {300, 400}, 0);
    WaterInk(ranges, inkWidth, 100.0f);  // washes [90, 110] out of the middle of [40, 200]
    // The washed range keeps its first part in place and its remainder goes to the end, so the
    // order is [0, 20], [40, 90], [300, 400], [110, 200].
    ASSERT_EQ(ranges.size(), 4u);
    EXPECT_EQ(ranges[1].from, 40.0f);
    EXPECT_EQ(ranges[1].to, 90.0f);
    EXPECT_EQ(ranges[3].from, 110.0f);
    EXPECT_EQ(ranges[3].to, 200.0f);
    EXPECT_EQ(ranges[3].kind, 1u);
    EXPECT_EQ(ranges[2].from, 300.0f) << "the range after the washed one is neither skipped nor changed";
}

TEST(InkRanges, ClampingToAShorterPathKeepsWhatIsLeft)
{
    Array<InkRange> ranges;
    ranges.push_back({10, 50, 0});
    ranges.push_back({60, 90, 1});
    // The first range crosses the new end at 40 and is cut there; the second starts beyond it and
    // is dropped.
    ClampInkRanges(ranges, 40.0f);
    ASSERT_EQ(ranges.size(), 1u);
    EXPECT_EQ(ranges[0].to, 40.0f);
}

TEST_F(PathMeshes, InkFollowsItsRangesInTheirColoursAndWaterAllRemovesTwentyRanges)
{
    PathComponent* pc = AddPath(mSpace, {{0, 0, 0}, {100, 0, 0}, {100, 100, 0}, {0, 100, 0}});
    pc->Organize({10, 30}, 0);
    pc->Organize({150, 250}, 1);  // crosses the corner at 200: two pieces
    // Each piece is a quad of two triangles. [10, 30] stays on the first side, while [150, 250]
    // has one piece on either side of the corner.
    ASSERT_EQ(pc->inkTriangles.size(), 2u + 4u);
    EXPECT_EQ(pc->inkModel->GetVertex(0)->mColor, InkColor(0));
    // The first range takes two triangles, vertices 0 to 5, so vertex 6 is the first one of the
    // second range.
    EXPECT_EQ(pc->inkModel->GetVertex(6)->mColor, InkColor(1));
    // The end of a range at the path's very end stays on the closing segment.
    pc->Organize({380, 400}, 0);
    // Its last outer corner lies outside the left side (local x -50), along that side's normal.
    EXPECT_NEAR(pc->inkTriangles.back()[2].x, -70.0f, 1e-3f);
    // Mesh positions are relative to the middle of the square, so the path's end at (0, 0) is
    // (-50, -50). The ink reaches 20 further out to the left, which changes x to -70 and leaves y
    // alone.
    EXPECT_NEAR(pc->inkTriangles.back()[2].y, -50.0f, 1e-3f);

    // Strokes of 10 with gaps of 10 and alternating kinds, laid over the ink already there, so the
    // list is long and mixed when the water comes.
    for (int i = 0; i < 20; ++i)
        pc->Organize({i * 20.0f, i * 20.0f + 10.0f}, i % 2);
    pc->WaterAll();
    EXPECT_TRUE(pc->path.inkRanges.empty());
    // Clearing the ranges has to reach the derived triangles and the model as well, or the old ink
    // would still be drawn.
    EXPECT_TRUE(pc->inkTriangles.empty());
    EXPECT_EQ(pc->inkModel->GetVertexCount(), 0u);
}
