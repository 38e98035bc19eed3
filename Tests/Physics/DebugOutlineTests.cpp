// Collider outlines and path segments drawn with the pipeline's debug lines, read back as pixels.
#include <gtest/gtest.h>

#include "Path/LineSegment2D.h"
#include "PhysicsScene.h"
#include "Support/PipelineFixture.h"

using namespace PhysicsTest;

namespace {
class DebugOutlines : public OrvaxTest::PipelineTest {
protected:
    // Whether a pixel of colour rgb lies within a pixel of world point (x, y): a line on a
    // pixel boundary may land on either side.
    bool Near(float x, float y, std::uint32_t rgb) const
    {
        for (int dx = -1; dx <= 1; ++dx) {
            for (int dy = -1; dy <= 1; ++dy) {
                const auto p = PixelAtWorld(x + dx, y + dy);
                const int expected[3] = {int(rgb >> 16 & 0xFF), int(rgb >> 8 & 0xFF), int(rgb & 0xFF)};
                if (std::abs(p[0] - expected[0]) < 8 && std::abs(p[1] - expected[1]) < 8 &&
                    std::abs(p[2] - expected[2]) < 8)
                    return true;
            }
        }
        return false;
    }
};
}  // namespace

TEST_F(DebugOutlines, CollidersDrawTheirShapeWhenAsked)
{
    AddCamera(mSpace);
    // A box collider turned like its owner, and a circle whose offset adds to the owner's scale.
    GameObject* box = Spawn(mSpace, "Box", {100, 50, 0}, {200, 100, 1});
    Collider* boxCollider = AddCollider(box, AABB);
    GameObject* ball = Spawn(mSpace, "Ball", {-300, 0, 0}, {150, 150, 1});
    Collider* ballCollider = AddCollider(ball, Circle, {50, 0});
    GameObject* quiet = Spawn(mSpace, "Quiet", {400, -300, 0}, {100, 100, 1});
    Collider* quietCollider = AddCollider(quiet, AABB);
    boxCollider->Debug = ballCollider->Debug = true;
    quietCollider->Debug = false;
    for (Collider* c : {boxCollider, ballCollider, quietCollider})
        c->Tick(0.016f);
    RenderFrame();

    EXPECT_TRUE(Near(100, 100, 0xFFFFFF)) << "box top edge";
    EXPECT_TRUE(Near(0, 50, 0xFFFFFF)) << "box left edge";
    EXPECT_FALSE(Near(100, 50, 0xFFFFFF)) << "box inside";
    EXPECT_TRUE(Near(-300, 100, 0xFFFFFF)) << "circle top, radius (150 + 50) / 2";
    EXPECT_FALSE(Near(-300, 0, 0xFFFFFF)) << "circle centre";
    EXPECT_FALSE(Near(400, -250, 0xFFFFFF)) << "collider without Debug";

    // The lines were drawn once: the next frame shows none until they are drawn again.
    RenderFrame();
    EXPECT_FALSE(Near(100, 100, 0xFFFFFF));
}

TEST_F(DebugOutlines, PathSegmentDrawsItselfItsStartAndItsNormal)
{
    AddCamera(mSpace);
    Path::LineSegment2D floor({-500, -300, 0}, {-100, -300, 0}, false);
    floor.Debug();
    RenderFrame();
    EXPECT_TRUE(Near(-200, -300, 0xFFFF00)) << "the segment";
    EXPECT_TRUE(Near(-300, -260, 0xFFFF00)) << "the normal from the midpoint, 50 long, upwards";
    EXPECT_TRUE(Near(-500, -290, 0xFFFF00)) << "the circle of radius 10 at the start";
    EXPECT_FALSE(Near(-300, -200, 0x0000FF)) << "no marker unless highlighted";

    floor.highlighted = true;
    floor.Debug();
    RenderFrame();
    EXPECT_TRUE(Near(-200, -275, 0x0000FF)) << "the marker rectangle, 50 high";
}
