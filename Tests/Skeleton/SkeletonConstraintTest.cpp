// Path, IK and transform constraints posed from small skeletons, with values worked out by hand.
#include <cmath>

#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using namespace spine;
using SkeletonTest::Load;

namespace {
constexpr float kTol = 1e-3f;

/// Bones a (length 20) and b (child of a, x 20, length 20) on a path held by slot s on the root. `path` is the
/// path attachment's JSON, `constraint` the path constraint's extra fields.
std::string PathSkeleton(const std::string& path, const std::string& constraint, const std::string& bones = "\"a\"")
{
    return R"({"bones":[{"name":"root"},{"name":"a","parent":"root","length":20},
        {"name":"b","parent":"a","x":20,"length":20}],
      "slots":[{"name":"s","bone":"root","attachment":"p"}],
      "path":[{"name":"pc","bones":[)" +
           bones + R"(],"target":"s")" + constraint + R"(}],
      "skins":[{"name":"default","attachments":{"s":{"p":)" +
           path + "}}}]}";
}

// A straight path from (0, 0) to (100, 0): handles a third of the way along, outer handles beyond the ends.
const char* kStraight =
    R"({"type":"path","vertexCount":6,"lengths":[100,100],"vertices":[-10,0, 0,0, 33.333333,0, 66.666667,0, 100,0, 110,0]})";
// An arch (0, 0) (0, 60) (100, 60) (100, 0), symmetric about x = 50.
const std::string kArch =
    R"({"type":"path","vertexCount":6,"lengths":[150,150],"vertices":[0,-10, 0,0, 0,60, 100,60, 100,0, 100,-10]})";
}  // namespace

TEST(SkeletonPathConstraint, PositionAndSpacingModesOnAStraightPath)
{
    const struct {
        const char* label;
        std::string constraint, bones;
        float ax, ay, bx, by;
    } cases[] = {
        {"percent position", R"(,"position":0.5)", "\"a\"", 50, 0, 0, 0},
        {"fixed position", R"(,"positionMode":"fixed","position":25)", "\"a\"", 25, 0, 0, 0},
        {"past the end goes on along the last tangent", R"(,"position":1.2)", "\"a\"", 120, 0, 0, 0},
        {"before the start", R"(,"position":-0.1)", "\"a\"", -10, 0, 0, 0},
        {"length spacing: bone length plus spacing", R"(,"positionMode":"fixed","position":10,"spacing":5)",
         R"("a","b")", 10, 0, 35, 0},
        {"fixed spacing", R"(,"spacingMode":"fixed","spacing":30)", R"("a","b")", 0, 0, 30, 0},
        {"percent spacing", R"(,"spacingMode":"percent","spacing":0.25)", R"("a","b")", 0, 0, 25, 0},
    };
    for (const auto& c : cases) {
        auto data = Load(PathSkeleton(kStraight, c.constraint, c.bones));
        ASSERT_TRUE(data) << c.label;
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        const Bone& a = *skeleton.findBone("a");
        EXPECT_NEAR(a.getWorldX(), c.ax, kTol) << c.label;
        EXPECT_NEAR(a.getWorldY(), c.ay, kTol) << c.label;
        EXPECT_NEAR(a.getWorldRotationX(), 0, kTol) << c.label;
        if (c.bones != "\"a\"") {
            const Bone& b = *skeleton.findBone("b");
            EXPECT_NEAR(b.getWorldX(), c.bx, kTol) << c.label;
            EXPECT_NEAR(b.getWorldY(), c.by, kTol) << c.label;
        }
    }
}

TEST(SkeletonPathConstraint, RotateModesFollowTheTangent)
{
    // A diagonal path: tangent 45 degrees; the bone keeps its length and is turned onto the line.
    const char* diagonal =
        R"({"type":"path","vertexCount":6,"lengths":[141.42136,141.42136],"vertices":[-10,-10, 0,0, 33.333333,33.333333, 66.666667,66.666667, 100,100, 110,110]})";
    auto data = Load(PathSkeleton(diagonal, R"(,"position":0.5)"));
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    const Bone& a = *skeleton.findBone("a");
    EXPECT_NEAR(a.getWorldX(), 50, kTol);
    EXPECT_NEAR(a.getWorldY(), 50, kTol);
    EXPECT_NEAR(a.getWorldRotationX(), 45, kTol);
    EXPECT_NEAR(a.getWorldScaleX(), 1, kTol);

    // chainScale: each bone is stretched to reach the next position (spacing 30 for a 20 long bone).
    data =
        Load(PathSkeleton(kStraight, R"(,"rotateMode":"chainScale","spacingMode":"fixed","spacing":30)", R"("a","b")"));
    ASSERT_TRUE(data);
    Skeleton chain(data.get());
    chain.updateWorldTransform();
    EXPECT_NEAR(chain.findBone("a")->getWorldScaleX(), 1.5f, kTol);
    EXPECT_NEAR(chain.findBone("b")->getWorldX(), 30, kTol);
    EXPECT_NEAR(chain.findBone("b")->getWorldRotationX(), 0, kTol);

    // Half the rotate and translate mix: halfway between the bone's own pose and the path's.
    data = Load(PathSkeleton(diagonal, R"(,"position":0.5,"rotateMix":0.5,"translateMix":0.5)"));
    ASSERT_TRUE(data);
    Skeleton half(data.get());
    half.updateWorldTransform();
    EXPECT_NEAR(half.findBone("a")->getWorldX(), 25, kTol);
    EXPECT_NEAR(half.findBone("a")->getWorldRotationX(), 22.5f, kTol);
}

TEST(SkeletonPathConstraint, CurvedPath)
{
    // Without constant speed the position is the curve parameter: t = 0.25 gives
    // B = (15.625, 33.75) and a tangent along B'(t) ~ (37.5, 30), i.e. atan(30 / 37.5) = 38.6598 degrees.
    std::string varying = kArch;
    varying.insert(1, R"("constantSpeed":false,)");
    auto data = Load(PathSkeleton(varying, R"(,"position":0.25)"));
    ASSERT_TRUE(data);
    Skeleton skeleton(data.get());
    skeleton.updateWorldTransform();
    const Bone& a = *skeleton.findBone("a");
    EXPECT_NEAR(a.getWorldX(), 15.625f, kTol);
    EXPECT_NEAR(a.getWorldY(), 33.75f, kTol);
    EXPECT_NEAR(a.getWorldRotationX(), 38.65981f, kTol);

    // At constant speed the symmetric arch's midpoint is still t = 0.5: (50, 45), level; its end points down.
    const struct {
        float position, x, y, rotation;
    } cases[] = {{0.5f, 50, 45, 0}, {1, 100, 0, -90}, {0, 0, 0, 90}};
    for (const auto& c : cases) {
        data = Load(PathSkeleton(kArch, R"(,"position":)" + std::to_string(c.position)));
        ASSERT_TRUE(data);
        Skeleton arch(data.get());
        arch.updateWorldTransform();
        const Bone& bone = *arch.findBone("a");
        EXPECT_NEAR(bone.getWorldX(), c.x, 1e-2f) << c.position;
        EXPECT_NEAR(bone.getWorldY(), c.y, 1e-2f) << c.position;
        EXPECT_NEAR(bone.getWorldRotationX(), c.rotation, 1e-2f) << c.position;
    }
}

TEST(SkeletonIkConstraint, OneBoneStretchCompressAndUniform)
{
    // Bone b (length 10) aims at a target 20 away (stretch) or 5 away (compress), straight up.
    const struct {
        const char* flags;
        float targetY, scaleX, scaleY;
    } cases[] = {
        {"", 20, 1, 1},
        {R"(,"stretch":true)", 20, 2, 1},
        {R"(,"stretch":true,"uniform":true)", 20, 2, 2},
        {R"(,"stretch":true)", 5, 1, 1},
        {R"(,"compress":true)", 5, 0.5f, 1},
        {R"(,"compress":true,"uniform":true)", 5, 0.5f, 0.5f},
        {R"(,"compress":true)", 20, 1, 1},
        {R"(,"stretch":true,"mix":0.5)", 20, 1.5f, 1},
    };
    for (const auto& c : cases) {
        auto data =
            Load(R"({"bones":[{"name":"root"},{"name":"b","parent":"root","length":10},
            {"name":"t","parent":"root","y":)" +
                 std::to_string(c.targetY) + R"(}],"ik":[{"name":"ik","bones":["b"],"target":"t")" + c.flags + "}]}");
        ASSERT_TRUE(data) << c.flags;
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        const Bone& b = *skeleton.findBone("b");
        const bool halfMix = std::string(c.flags).find("mix") != std::string::npos;
        EXPECT_NEAR(b.getWorldRotationX(), halfMix ? 45 : 90, kTol) << c.flags << " " << c.targetY;
        EXPECT_NEAR(b.getWorldScaleX(), c.scaleX, kTol) << c.flags << " " << c.targetY;
        EXPECT_NEAR(b.getWorldScaleY(), c.scaleY, kTol) << c.flags << " " << c.targetY;
    }
}

TEST(SkeletonIkConstraint, TwoBoneSoftnessAndStretch)
{
    // Two bones of 50 along x; reach L = 100. Softness s = 10 eases the tip in over the last 2s of approach:
    // a target at L - s is reached, at L the tip stops s/4 short, from L + s on the chain is straight again.
    const struct {
        const char* flags;
        float targetX, tipX, parentScale;
    } cases[] = {
        {R"(,"softness":10)", 90, 90, 1},
        {R"(,"softness":10)", 100, 97.5f, 1},
        {R"(,"softness":10)", 110, 100, 1},
        {R"(,"softness":10)", 200, 100, 1},
        // Stretch scales the parent; the child inherits that scale, so both grow.
        {R"(,"stretch":true)", 150, 150, 1.5f},
        {R"(,"stretch":true,"mix":0.5)", 150, 125, 1.25f},
        {R"(,"stretch":true)", 80, 80, 1},
    };
    for (const auto& c : cases) {
        auto data = Load(R"({"bones":[{"name":"root"},{"name":"p","parent":"root","length":50},
            {"name":"c","parent":"p","x":50,"length":50},{"name":"t","parent":"root","x":)" +
                         std::to_string(c.targetX) + R"(}],"ik":[{"name":"ik","bones":["p","c"],"target":"t")" +
                         c.flags + "}]}");
        ASSERT_TRUE(data) << c.flags;
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        float x, y;
        skeleton.findBone("c")->localToWorld(50, 0, x, y);
        EXPECT_NEAR(x, c.tipX, 1e-2f) << c.flags << " " << c.targetX;
        EXPECT_NEAR(y, 0, 1e-2f) << c.flags << " " << c.targetX;
        EXPECT_NEAR(skeleton.findBone("p")->getWorldScaleX(), c.parentScale, kTol) << c.flags << " " << c.targetX;
    }
}

TEST(SkeletonTransformConstraint, LocalWorldRelativeAbsoluteMixes)
{
    const std::string kHalf = R"(,"rotateMix":0.5,"translateMix":0.5,"scaleMix":0.5,"shearMix":0.5)";
    // Target t: (10, 5), rotation 30, scale (2, 3), shearY 10. Bone b: (1, 2), rotation 10, scaleX 1.5. Both on an
    // identity root, so local and world agree and each variant pair must give the same pose.
    const struct {
        const char* label;
        std::string fields;
        float x, y, rotation, scaleX, scaleY, rotationY;
    } cases[] = {
        // Absolute, half mixes: halfway from b's own pose to t's.
        {"world absolute", kHalf, 5.5f, 3.5f, 20, 1.75f, 2, 115},
        {"local absolute", R"(,"local":true)" + kHalf, 5.5f, 3.5f, 20, 1.75f, 2, 115},
        // Relative, half mixes: half of t's values added (scales: half of t's scale - 1, multiplied).
        {"world relative", R"(,"relative":true)" + kHalf, 6, 4.5f, 25, 2.25f, 2, 120},
        {"local relative", R"(,"local":true,"relative":true)" + kHalf, 6, 4.5f, 25, 2.25f, 2, 120},
        // Full mixes with offsets: x 10 along t's X axis (2 long at 30 degrees), rotation +15, scaleX +0.5.
        {"world absolute offsets",
         R"(,"rotateMix":1,"translateMix":1,"scaleMix":1,"shearMix":1,"x":10,"rotation":15,"scaleX":0.5)", 27.320508f,
         15, 45, 2.5f, 3, 145},
    };
    for (const auto& c : cases) {
        auto data = Load(R"({"bones":[{"name":"root"},
            {"name":"t","parent":"root","x":10,"y":5,"rotation":30,"scaleX":2,"scaleY":3,"shearY":10},
            {"name":"b","parent":"root","x":1,"y":2,"rotation":10,"scaleX":1.5}],
          "transform":[{"name":"tc","bones":["b"],"target":"t")" +
                         c.fields + "}]}");
        ASSERT_TRUE(data) << c.label;
        Skeleton skeleton(data.get());
        skeleton.updateWorldTransform();
        const Bone& b = *skeleton.findBone("b");
        EXPECT_NEAR(b.getWorldX(), c.x, kTol) << c.label;
        EXPECT_NEAR(b.getWorldY(), c.y, kTol) << c.label;
        EXPECT_NEAR(b.getWorldRotationX(), c.rotation, kTol) << c.label;
        EXPECT_NEAR(b.getWorldScaleX(), c.scaleX, kTol) << c.label;
        EXPECT_NEAR(b.getWorldScaleY(), c.scaleY, kTol) << c.label;
        EXPECT_NEAR(b.getWorldRotationY(), c.rotationY, kTol) << c.label;
    }
}
