/*
 * Checks how a PathCollider meets the surfaces of a path: when it attaches to a floor, how it
 * answers walls and ceilings, and how its path widens the physics grid. Tests spawn a path and a
 * walker, then send the collision-started event by hand, call a probe directly, or step the body
 * and the collision system until the walker lands. Attaching sets onPath and makes the body
 * static.
 */
#include <gtest/gtest.h>

#include "Core/Internal/PendingBeginPlay.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Path/Components/PathCollider.h"
#include "Path/PathTerrain.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody.h"
#include "Physics/SpatialGrid.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
using namespace Orvax::Path;
using PathTest::AddPath;

namespace {

class PathColliders : public OrvaxTest::PipelineTest {
protected:
    // A slab 1000 wide whose top side, at y = 0, is a floor, drawn as the editor draws terrain: along the
    // top from left to right, then back along the bottom (clockwise).
    PathComponent* AddSlab() { return AddPath(mSpace, {{-500, 0, 0}, {500, 0, 0}, {500, -100, 0}, {-500, -100, 0}}); }

    PathCollider* AddWalker(glm::vec3 position, bool isStatic = false)
    {
        GameObject* object = mSpace->SpawnObject("Walker");
        object->SetPosition(position);
        object->SetScale({20, 20, 0});
        mBody = new Physics::RigidBody(1.0f);
        mBody->IsStatic = isStatic;
        object->AddComp(mBody);
        object->AddComp(new Physics::Collider());
        auto* collider = new PathCollider();
        object->AddComp(collider);
        RunBeginPlayPass();
        mBody->PreviousPosition = position;
        return collider;
    }

    // Sends the event to the walker's object, naming the path's object, so a test controls the
    // moment of contact without running a collision pass.
    static void Touch(PathCollider* collider, PathComponent* pc)
    {
        Engine::Events::EventDispatcher::get_instance().trigger_event(
            Eventlist::OnCollisionStartedEvent(pc->GetParent()), collider->GetParent());
    }

    Physics::RigidBody* mBody = nullptr;
};

}  // namespace

TEST_F(PathColliders, AttachesOnlyAMovingBodyCloseAboveAFloor)
{
    struct Case {
        const char* name;
        float height;
        bool isStatic;
        bool attaches;
    };
    const Case cases[] = {
        {"25 above, within one box height plus 10", 25.0f, false, true},
        {"35 above", 35.0f, false, false},
        {"static body", 25.0f, true, false},
    };
    PathComponent* slab = AddSlab();
    // Heights are of the walker's centre: 25 is within 20 + 10 = 30, 35 is not. A moving walker
    // has onWall reset even when it does not attach, whereas a static one is turned away before
    // the flag is touched.
    for (const Case& c : cases) {
        PathCollider* collider = AddWalker({0, c.height, 0}, c.isStatic);
        collider->onWall = true;  // must stay untouched on a static body
        Touch(collider, slab);
        EXPECT_EQ(collider->onPath, c.attaches) << c.name;
        EXPECT_EQ(collider->GetPath(), c.attaches ? slab : nullptr) << c.name;
        EXPECT_EQ(mBody->IsStatic, c.attaches || c.isStatic) << c.name;
        EXPECT_EQ(collider->onWall, c.isStatic) << c.name;
    }
}

TEST_F(PathColliders, AttachBlockedRunsTheTestsButNeverAttaches)
{
    PathComponent* slab = AddSlab();
    PathCollider* collider = AddWalker({0, 25, 0});
    collider->attachBlocked = true;
    collider->onWall = true;
    Touch(collider, slab);
    // The floor is still reported as within reach, so the block acts on the attaching alone and
    // not on the tests before it.
    EXPECT_TRUE(collider->checking(slab));
    EXPECT_FALSE(collider->onPath);
    EXPECT_FALSE(mBody->IsStatic);
    EXPECT_FALSE(collider->onWall) << "the probe ran";
}

TEST_F(PathColliders, ACeilingHitFirstDoesNotAttachEvenAboveAFloor)
{
    PathComponent* slab = AddSlab();
    // Going down from y = 25, the probe meets the top at 0 before the bottom at -100. The first
    // surface hit decides, so the floor further down does not count.
    slab->path.segments[0].type = Ceil;   // the top
    slab->path.segments[2].type = Floor;  // the bottom, further below
    PathCollider* collider = AddWalker({0, 25, 0});
    Touch(collider, slab);
    EXPECT_TRUE(collider->onCeiling);
    EXPECT_FALSE(collider->onPath);
}

TEST_F(PathColliders, AWallCrossingTheBoxBelowItsCentreSetsTheResponse)
{
    // Clockwise: the first segment runs up the left side, a wall facing left.
    PathComponent* wall = AddPath(mSpace, {{0, -100, 0}, {0, 100, 0}, {100, 100, 0}, {100, -100, 0}});
    ASSERT_EQ(wall->path.segments[0].type, Wall);
    PathCollider* collider = AddWalker({-5, 0, 0});
    mBody->Velocity = {50, -10, 0};
    // The return value is false although a wall was hit; GetCollision reports the hit. The box
    // spans x from -15 to 5 and so crosses the wall at 0. The response negates the sideways speed,
    // 50 to -50, and leaves the fall alone.
    EXPECT_FALSE(collider->CheckCollisionPathPlayer(wall));
    EXPECT_TRUE(collider->GetCollision());
    EXPECT_EQ(collider->collisionResponse, glm::vec3(-50, -0.0f, 0));
}

TEST_F(PathColliders, AProbeHitAtThePathsFirstPointIsAHit)
{
    // A triangle whose apex is its first point.
    PathComponent* peak = AddPath(mSpace, {{0, 0, 0}, {-100, -100, 0}, {100, -100, 0}});
    PathCollider* collider = AddWalker({0, 50, 0});
    bool hit = false;
    const glm::vec3 below = collider->CheckPositionOnPath({0, 50, 0}, false, peak, {}, hit);
    // The hit lies at the zero vector, which could also stand for no result, so the flag has to
    // tell the two apart.
    EXPECT_TRUE(hit);
    EXPECT_EQ(glm::vec2(below), glm::vec2(0, 0));
}

TEST_F(PathColliders, DestroyRemovesOnlyItsOwnHandlers)
{
    PathComponent* slab = AddSlab();
    PathCollider* collider = AddWalker({0, 25, 0});
    int others = 0;
    struct Listener : Component {
        int* count;
        void On(const Eventlist::OnCollisionStartedEvent&) { ++*count; }
    } listener;
    listener.count = &others;
    Engine::Events::subscribe(collider->GetParent(), &listener, &Listener::On);
    // At height 25 the walker would attach, so onPath staying false shows that its handler is
    // gone, while the listener on the same object still counts 1.
    collider->Destroy();
    Touch(collider, slab);
    EXPECT_EQ(others, 1);
    EXPECT_FALSE(collider->onPath);
}

TEST_F(PathColliders, AFallingBodyLandsOnTheFloorAtAnyStepRate)
{
    for (const int rate : {30, 60, 144, 240}) {
        World::GetInstance().ClearLevel(true);
        mSpace = World::GetInstance().SpawnSpace("Test Space");
        Physics::CollisionSystem::GetInstance();
        PathComponent* slab = AddSlab();
        PathCollider* collider = AddWalker({0, 400, 0});
        mBody->Velocity = {0, -1500, 0};  // faster than a box height per frame at 30 steps
        const float dt = 1.0f / rate;
        // At 30 steps a second, 1500 makes 50 units a step against a box 20 high; at 240 it is
        // 6.25. Moving comes before colliding, so the pass sees the new position.
        for (int step = 0; step < rate * 3 && !collider->onPath; ++step) {
            mBody->Tick(dt);
            Physics::CollisionSystem::GetInstance().CollideAllBodies();
        }
        EXPECT_TRUE(collider->onPath) << rate << " steps per second";
        EXPECT_EQ(collider->GetPath(), slab);
        const float bottom = collider->GetOffsetPnt().y;
        EXPECT_GE(bottom, -0.01f) << rate << " steps per second: fell through";
        EXPECT_LE(bottom, 20.0f) << rate << " steps per second";
    }
}

TEST_F(PathColliders, TheLevelGridSpansThePathAPathColliderRefersTo)
{
    PathComponent* slab = AddSlab();
    // The slab's own collider is sized by its owner; shrink it so only the path's box can reach x -500.
    slab->GetParent()->SetScale({1, 1, 0});
    PathCollider* walker = AddWalker({2000, 50, 0});
    Physics::SpatialGrid grid;
    grid.Build({100, 100});
    EXPECT_FLOAT_EQ(grid.minX, -0.5f) << "no path referred to yet";

    // Now the path's box, -500 to 500 by -100 to 0, joins the walker's, which ends at 2000 + 10
    // and 50 + 10. The span of 2510 by 160 in cells of 100 rounds up to 26 columns and 2 rows.
    walker->path = slab;
    grid.Build({100, 100});
    EXPECT_FLOAT_EQ(grid.minX, -500.0f);
    EXPECT_FLOAT_EQ(grid.minY, -100.0f);
    EXPECT_FLOAT_EQ(grid.maxX, 2010.0f);
    EXPECT_FLOAT_EQ(grid.maxY, 60.0f);
    EXPECT_EQ(grid.columns, 26u);
    EXPECT_EQ(grid.rows, 2u);
}
