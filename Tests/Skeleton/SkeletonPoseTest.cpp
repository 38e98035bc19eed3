// World transforms, attachments and timelines against worked examples of the 3.8 format and hand-computed
// cases.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using namespace spine;
using SkeletonTest::Load;

namespace {
// Poses small inline skeletons and compares bones, vertices and draw order with numbers that can
// be worked out on paper. Load turns the JSON into SkeletonData, a Skeleton is created over it,
// and either PoseAt or updateWorldTransform produces the pose that is read back. World values are
// valid only after updateWorldTransform, so changes to position, scale or animation come before
// it. The Skeleton refers to its data, which therefore stays alive for as long as the Skeleton is
// used.
constexpr float kTol = 1e-4f;

/// Applies one animation alone at `time` with blend setup, then poses.
void PoseAt(Skeleton& skeleton, Animation& animation, float time)
{
    // Starting from the setup pose makes each sample independent of earlier ones, so a test can
    // pose one skeleton at several times in any order.
    skeleton.setToSetupPose();
    // No looping, no event list and full alpha, so the local pose is exactly what the keys give at
    // this time.
    animation.apply(skeleton, -1, time, false, nullptr, 1, MixBlend_Setup, MixDirection_In);
    skeleton.updateWorldTransform();
}

// Bone b has non-trivial setup values because keys are relative to them: rotate and translate keys
// are added to rotation 10 and x 1, and scale keys multiply scaleX 2. A test that confused
// relative with absolute values would fail on these numbers.
const char* kOneBone = R"({"bones":[{"name":"root"},{"name":"b","parent":"root","x":1,"rotation":10,"scaleX":2}],
  "animations":{
   "curve":{"bones":{"b":{"rotate":[{"time":0,"angle":0,"curve":0.25,"c3":0.75},{"time":1,"angle":90}]}}},
   "translate":{"bones":{"b":{"translate":[{"time":0,"x":10},{"time":1,"x":0}]}}},
   "scale":{"bones":{"b":{"scale":[{"time":0.5,"x":3}]}}},
   "stepped":{"bones":{"b":{"translate":[{"time":0,"x":5,"curve":"stepped"},{"time":1,"x":50}]}}},
   "wrap":{"bones":{"b":{"rotate":[{"time":0,"angle":170},{"time":1,"angle":-170}]}}}}})";
}  // namespace

// The expected values follow a curve that is sampled at ten equal steps and joined by straight
// lines, not the exact Bezier. With control points (0.25, 0) and (0.75, 1), the first two samples
// are (0.082, 0.028) and (0.176, 0.104). At time 0.1 the line between them gives 0.04255, so the
// rotation is 10 + 90 * 0.04255 = 13.8298. The exact curve would give about 13.58, far outside the
// tolerance.
TEST(SkeletonTimelines, BezierCurveVector)
{
    auto data = Load(kOneBone);
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    Animation& animation = *data->findAnimation("curve");
    const struct {
        float time, rotation;
    } cases[] = {{0.1f, 13.82979f}, {0.25f, 26.60194f}, {0.5f, 55.0f}, {0.75f, 83.39806f}, {0.9f, 96.17021f}};
    for (const auto& c : cases) {
        PoseAt(skeleton, animation, c.time);
        EXPECT_NEAR(skeleton.findBone("b")->getRotation(), c.rotation, kTol) << "t = " << c.time;
    }
}

TEST(SkeletonTimelines, TranslateScaleSteppedVectors)
{
    auto data = Load(kOneBone);
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    Bone& b = *skeleton.findBone("b");
    PoseAt(skeleton, *data->findAnimation("translate"), 0.25f);
    // A quarter of the way from 10 to 0 is 7.5, plus the setup x of 1.
    EXPECT_NEAR(b.getX(), 8.5f, kTol);
    // Before the first scale key at 0.5 the setup value 2 holds, and after it the result is 2 * 3
    // = 6. The stepped key keeps 1 + 5 = 6 right up to time 1, where the value jumps to 1 + 50 =
    // 51.
    const struct {
        const char* animation;
        float time, value;
        bool scale;
    } cases[] = {{"scale", 0.25f, 2, true},
                 {"scale", 0.75f, 6, true},
                 {"stepped", 0.99f, 6, false},
                 {"stepped", 1.0f, 51, false}};
    for (const auto& c : cases) {
        PoseAt(skeleton, *data->findAnimation(c.animation), c.time);
        EXPECT_NEAR(c.scale ? b.getScaleX() : b.getX(), c.value, kTol) << c.animation << " t = " << c.time;
    }
}

// Going from 170 to -170 must cross 180 with a turn of 20 degrees, not go back through 340. At
// 0.25 this gives 170 + 5 + 10 = 185, while the long way round would give 95.
TEST(SkeletonTimelines, RotationTakesTheShortestArc)
{
    auto data = Load(kOneBone);
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    PoseAt(skeleton, *data->findAnimation("wrap"), 0.25f);
    EXPECT_NEAR(skeleton.findBone("b")->getRotation(), 185.0f, kTol);
    PoseAt(skeleton, *data->findAnimation("wrap"), 0.5f);
    // The same angle can be stored as 190 or -170, so the difference is wrapped before it is
    // compared with zero.
    EXPECT_NEAR(MathUtil::wrapDegrees(skeleton.findBone("b")->getRotation() + 170.0f), 0.0f, kTol);  // -170 = 190
}

// The child has no rotation or scale of its own, so its matrix shows only what each mode inherits.
// Its position passes through the root's full matrix in every mode listed: (10, 0) lands at (0,
// 20) and (0, 5) at (-5, 0).
TEST(SkeletonWorld, InheritanceModesAndRootVector)
{
    // Worked example: root rotation 90, scaleX 2.
    const struct {
        // The columns (a, c) and (b, d) are the child's X and Y axes in world space. With
        // noRotationOrReflection the result is d = 2 and not a = 2, because the root's stretched X
        // axis points up after its 90 degree turn, and up is the Y axis of the unrotated child.
        const char* mode;
        float x, y, wx, wy, a, b, c, d;
    } cases[] = {
        {"normal", 10, 0, 0, 20, 0, -1, 2, 0},
        {"onlyTranslation", 10, 0, 0, 20, 1, 0, 0, 1},
        {"noScale", 0, 5, -5, 0, 0, -1, 1, 0},
        {"noRotationOrReflection", 0, 5, -5, 0, 1, 0, 0, 2},
    };
    for (const auto& c : cases) {
        const std::string json =
            std::string(R"({"bones":[{"name":"root","rotation":90,"scaleX":2},{"name":"c","parent":"root","x":)") +
            std::to_string(c.x) + R"(,"y":)" + std::to_string(c.y) + R"(,"transform":")" + c.mode + R"("}]})";
        auto data = Load(json);
        ASSERT_TRUE(data) << c.mode;
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        Bone& root = *skeleton.getRootBone();
        EXPECT_NEAR(root.getA(), 0, kTol);
        EXPECT_NEAR(root.getB(), -1, kTol);
        EXPECT_NEAR(root.getC(), 2, kTol);
        EXPECT_NEAR(root.getD(), 0, kTol);
        Bone& child = *skeleton.findBone("c");
        EXPECT_NEAR(child.getWorldX(), c.wx, kTol) << c.mode;
        EXPECT_NEAR(child.getWorldY(), c.wy, kTol) << c.mode;
        EXPECT_NEAR(child.getA(), c.a, kTol) << c.mode;
        EXPECT_NEAR(child.getB(), c.b, kTol) << c.mode;
        EXPECT_NEAR(child.getC(), c.c, kTol) << c.mode;
        EXPECT_NEAR(child.getD(), c.d, kTol) << c.mode;
    }
}

// A skeleton scaleX of -1 mirrors everything about the skeleton's x position. The unmirrored x of
// bone a is 10 + 5 * cos 30, which is subtracted from 100, and the X axis of a flips its
// horizontal part but keeps its vertical part.
TEST(SkeletonWorld, ChainUnderNegativeSkeletonScale)
{
    auto data = Load(R"({"bones":[{"name":"root","x":10,"rotation":30},{"name":"a","parent":"root","x":5},
        {"name":"n","parent":"a","x":4,"rotation":20,"transform":"noScaleOrReflection"}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.setScaleX(-1);
    skeleton.setPosition(100, 0);
    skeleton.updateWorldTransform();
    const float c30 = std::cos(30 * MathUtil::DegRad), s30 = std::sin(30 * MathUtil::DegRad);
    Bone& a = *skeleton.findBone("a");
    EXPECT_NEAR(a.getWorldX(), 100 - (10 + 5 * c30), kTol);
    EXPECT_NEAR(a.getWorldY(), 5 * s30, kTol);
    EXPECT_NEAR(a.getA(), -c30, kTol);
    EXPECT_NEAR(a.getC(), s30, kTol);
    // The noScaleOrReflection child keeps the mirrored world rotation of 180 - 50 degrees.
    Bone& n = *skeleton.findBone("n");
    // The noScaleOrReflection mode drops the mirror from the axes but keeps the direction it gave:
    // 30 + 20 = 50 degrees, mirrored to 130.
    EXPECT_NEAR(n.getWorldRotationX(), 130.0f, 1e-3f);
    EXPECT_NEAR(n.getWorldScaleX(), 1.0f, kTol);
    // worldToLocal inverts the world transform.
    float lx, ly;
    // (A, C) is the bone's X axis in world space, so moving 3 units along it from the origin must
    // come back as local (3, 0).
    n.worldToLocal(n.getWorldX() + n.getA() * 3, n.getWorldY() + n.getC() * 3, lx, ly);
    EXPECT_NEAR(lx, 3, kTol);
    EXPECT_NEAR(ly, 0, kTol);
}

// Each vertex lists its influence count, then bone index, x, y and weight, with index 0 for the
// root. Vertex 0 is (5, 0) in b1, which is turned by 90 degrees at x 10, giving (10, 5). Vertex 1
// averages b1's (5, 0) and b2's (-10, 5) into (-2.5, 2.5). Vertex 2 is (1, 1) in b2, whose scaleX
// of 2 gives (-10 + 2, 1).
TEST(SkeletonAttachments, WeightedMeshVector)
{
    auto data = Load(R"({"bones":[{"name":"root"},{"name":"b1","parent":"root","x":10,"rotation":90},
        {"name":"b2","parent":"root","x":-10,"scaleX":2}],"slots":[{"name":"s","bone":"root","attachment":"m"}],
        "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],
        "vertices":[1,1,5,0,1, 2,1,0,5,0.5,2,0,5,0.5, 1,2,1,1,1]}}}}],
        "animations":{"d":{"deform":{"default":{"s":{"m":[{"time":0,"offset":1,"vertices":[3,0]}]}}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    Slot& slot = *skeleton.findSlot("s");
    auto* mesh = static_cast<MeshAttachment*>(slot.getAttachment());
    ASSERT_TRUE(mesh && mesh->getRTTI().isExactly(MeshAttachment::rtti));
    float world[6];
    // The count is in floats, not vertices: three vertices with x and y fill the six entries of
    // world.
    mesh->computeWorldVertices(slot, 0, mesh->getWorldVerticesLength(), world, 0, 2);
    const float expected[6] = {10, 5, -2.5f, 2.5f, -8, 1};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(world[i], expected[i], kTol) << i;
    // Weighted deform: influence 0's by += 3, so vertex 0 = bone1 applied to (5, 3).
    PoseAt(skeleton, *data->findAnimation("d"), 0);
    // In a weighted mesh the deform offset counts x and y values per influence, leaving out
    // counts, bone indices and weights. Offset 1 is therefore the y of the first influence.
    mesh->computeWorldVertices(slot, 0, 6, world, 0, 2);
    EXPECT_NEAR(world[0], 7, kTol);
    EXPECT_NEAR(world[1], 5, kTol);
}

// Without weights the deform offset counts plain vertex floats, so offset 2 is the x of vertex 1,
// which moves from (10, 0) to (11, 2). The key at time 0 has no vertices and so stands for the
// undeformed shape.
TEST(SkeletonAttachments, UnweightedDeformVector)
{
    auto data = Load(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"m"}],
        "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","uvs":[0,0,1,0,1,1],"triangles":[0,1,2],
        "vertices":[0,0,10,0,10,10]}}}}],
        "animations":{"d":{"deform":{"default":{"s":{"m":[{"time":0},{"time":1,"offset":2,"vertices":[1,2]}]}}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    Slot& slot = *skeleton.findSlot("s");
    auto* mesh = static_cast<MeshAttachment*>(slot.getAttachment());
    float world[6];
    PoseAt(skeleton, *data->findAnimation("d"), 1);
    mesh->computeWorldVertices(slot, 0, 6, world, 0, 2);
    EXPECT_NEAR(world[2], 11, kTol);
    EXPECT_NEAR(world[3], 2, kTol);
    PoseAt(skeleton, *data->findAnimation("d"), 0.5f);  // halfway between setup shape and the key
    mesh->computeWorldVertices(slot, 0, 6, world, 0, 2);
    EXPECT_NEAR(world[2], 10.5f, kTol);
    EXPECT_NEAR(world[3], 1, kTol);
}

// Corners come out as bottom left, upper left, upper right and bottom right. The first is (-10,
// -5) from the centre; turned by 90 degrees it is (5, -10), and moved by (10, 5) it is (15, -5).
TEST(SkeletonAttachments, RegionQuadVectors)
{
    auto data = Load(R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"r"}],
        "skins":[{"name":"default","attachments":{"s":{"r":{"x":10,"y":5,"rotation":90,"width":20,"height":10}}}}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    auto* region = static_cast<RegionAttachment*>(skeleton.findSlot("s")->getAttachment());
    ASSERT_TRUE(region && region->getRTTI().isExactly(RegionAttachment::rtti));
    float v[8];
    region->computeWorldVertices(*skeleton.getRootBone(), v, 0, 2);
    const float expected[8] = {15, -5, 5, -5, 5, 15, 15, 15};
    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(v[i], expected[i], kTol) << i;

    // Stripped: orig 50x60, packed 30x40, offset 5,7 (an atlas region), stride 9 as the component uses.
    const std::string atlasText =
        "\nstrip.png\nsize: 256,128\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
        "r\n  rotate: false\n  xy: 10, 20\n  size: 30, 40\n  orig: 50, 60\n  offset: 5, 7\n  index: -1\n";
    // The attachment made from this atlas points at its region, so the atlas must live as long as
    // the skeleton data.
    Atlas atlas(atlasText.data(), static_cast<int>(atlasText.size()), "", nullptr, false);
    ASSERT_TRUE(atlas.getError().empty()) << atlas.getError();
    SkeletonJson reader(&atlas);
    std::unique_ptr<SkeletonData> stripped(reader.readSkeletonData(std::string(
        R"({"bones":[{"name":"root"}],"slots":[{"name":"s","bone":"root","attachment":"r"}],
        "skins":[{"name":"default","attachments":{"s":{"r":{"x":10,"y":5,"rotation":90,"width":50,"height":60}}}}]})")));
    ASSERT_TRUE(stripped) << reader.getError();
    Skeleton skeleton2(stripped.get());
    skeleton2.updateWorldTransform();
    auto* quad = static_cast<RegionAttachment*>(skeleton2.findSlot("s")->getAttachment());
    EXPECT_EQ(quad->getRendererObject(), atlas.findRegion("r"));
    // Four corners at nine floats each. Only the first two of each nine are written as position.
    float out[36] = {};
    quad->computeWorldVertices(*skeleton2.getRootBone(), out, 0, 9);
    // Only the packed part of the 50 by 60 image is drawn. Measured from the image centre it runs
    // from x -25 + 5 = -20 to 10 and from y -30 + 7 = -23 to 17. The bottom left corner (-20, -23)
    // turns into (23, -20) and moves to (33, -15).
    const float expected2[8] = {33, -15, -7, -15, -7, 15, 33, 15};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(out[i * 9], expected2[i * 2], kTol) << "corner " << i;
        EXPECT_NEAR(out[i * 9 + 1], expected2[i * 2 + 1], kTol) << "corner " << i;
    }
    // UVs of a non-rotated region: BL (u,v2), UL (u,v), UR (u2,v), BR (u2,v2).
    const AtlasRegion& r = *atlas.findRegion("r");
    const float uvs[8] = {r.u, r.v2, r.u, r.v, r.u2, r.v, r.u2, r.v2};
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(quad->getUVs()[i], uvs[i]);
}

// Offsets are relative to the setup order: s1 moves from place 1 to 3 and s3 from 3 to 0, then s0,
// s2 and s4 fill the free places in their old order. A draw order key without offsets, as at time
// 1, restores the setup order.
TEST(SkeletonTimelines, DrawOrderVectorAndAttachmentKeys)
{
    auto data = Load(R"({"bones":[{"name":"root"}],"slots":[{"name":"s0","bone":"root"},{"name":"s1","bone":"root"},
        {"name":"s2","bone":"root"},{"name":"s3","bone":"root","attachment":"a"},{"name":"s4","bone":"root"}],
        "skins":[{"name":"default","attachments":{"s3":{"a":{"type":"point"},"b":{"type":"point","x":1}}}}],
        "animations":{"o":{"drawOrder":[{"time":0,"offsets":[{"slot":"s1","offset":2},{"slot":"s3","offset":-3}]},{"time":1}],
        "slots":{"s3":{"attachment":[{"time":0.5,"name":"b"},{"time":0.75,"name":null}]}}}}})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    Animation& animation = *data->findAnimation("o");
    PoseAt(skeleton, animation, 0.25f);
    std::string order;
    for (Slot* slot : skeleton.getDrawOrder())
        order += slot->getData().getName() + " ";
    EXPECT_EQ(order, "s3 s0 s2 s1 s4 ");
    // Time 0.25 is before the first attachment key, so the setup attachment is still shown.
    EXPECT_EQ(skeleton.findSlot("s3")->getAttachment()->getName(), "a");
    PoseAt(skeleton, animation, 0.6f);
    EXPECT_EQ(skeleton.findSlot("s3")->getAttachment()->getName(), "b");
    PoseAt(skeleton, animation, 0.8f);
    // A key with a null name clears the slot, as opposed to leaving the previous attachment in
    // place.
    EXPECT_EQ(skeleton.findSlot("s3")->getAttachment(), nullptr);
    PoseAt(skeleton, animation, 1.0f);
    EXPECT_EQ(skeleton.getDrawOrder()[0]->getData().getName(), "s0");
}

// Two bones of length 10 can reach at most 20. The target (10, 10) is about 14.14 away, so both
// bend directions hit it, while targets 30 away leave the chain straight with its tip at 20.
TEST(SkeletonConstraints, TwoBoneIkReachableAndUnreachable)
{
    const struct {
        float tx, ty, tipX, tipY;
        bool bendPositive;
    } cases[] = {
        {10, 10, 10, 10, true},   // reachable: the tip lands on the target
        {10, 10, 10, 10, false},  // the other bend direction also reaches it
        {30, 0, 20, 0, true},     // unreachable: the chain points straight at the target
        {0, 30, 0, 20, true},
    };
    for (const auto& c : cases) {
        const std::string json = R"({"bones":[{"name":"root"},{"name":"p","parent":"root","length":10},
            {"name":"c","parent":"p","x":10,"length":10},{"name":"t","parent":"root","x":)" +
                                 std::to_string(c.tx) + R"(,"y":)" + std::to_string(c.ty) +
                                 R"(}],"ik":[{"name":"ik","bones":["p","c"],"target":"t","bendPositive":)" +
                                 (c.bendPositive ? "true" : "false") + "}]}";
        auto data = Load(json);
        ASSERT_TRUE(data);
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        Bone& child = *skeleton.findBone("c");
        float x, y;
        child.localToWorld(10, 0, x, y);
        EXPECT_NEAR(x, c.tipX, 1e-3f) << c.tx << "," << c.ty;
        EXPECT_NEAR(y, c.tipY, 1e-3f) << c.tx << "," << c.ty;
        // Only the bent chain has two possible elbows; a straight one looks the same for either
        // bend.
        if (c.tx == 10) {
            // The elbow sits at (10, 0) for one bend and (0, 10) for the other.
            EXPECT_NEAR(child.getWorldX(), c.bendPositive ? 10.0f : 0.0f, 1e-3f);
            EXPECT_NEAR(child.getWorldY(), c.bendPositive ? 0.0f : 10.0f, 1e-3f);
        }
    }
}

// The bone starts at rotation 0 and the target at 40, so a rotate mix of 0.5 gives 20. The
// translate mix of 0 must leave x at 5 even though the target is at 0.
TEST(SkeletonConstraints, TransformConstraintCopiesRotation)
{
    auto data = Load(
        R"({"bones":[{"name":"root"},{"name":"a","parent":"root","x":5},{"name":"t","parent":"root","rotation":40}],
        "transform":[{"name":"tc","bones":["a"],"target":"t","translateMix":0,"scaleMix":0,"shearMix":0,"rotateMix":0.5}]})");
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    EXPECT_NEAR(skeleton.findBone("a")->getWorldRotationX(), 20, 1e-3f);
    EXPECT_NEAR(skeleton.findBone("a")->getWorldX(), 5, kTol);
}
