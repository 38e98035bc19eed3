#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "PhysicsScene.h"

using namespace PhysicsTest;
using Log = std::vector<std::string>;

namespace {
CollisionSystem& System() { return CollisionSystem::GetInstance(); }

// Runs one pass and answers the events it delivered.
Log Pass()
{
    // Clearing first limits the result to this pass. The log is returned by value, so a later Pass
    // does not change a result already held.
    EventLog().clear();
    System().CollideAllBodies();
    return EventLog();
}

struct CollisionScene : ::testing::Test {
    void SetUp() override
    {
        World::GetInstance().ClearLevel(false);
        space = World::GetInstance().GetSpace(0);
        // The system is a singleton, so a value set by an earlier test would otherwise still
        // silence events here.
        System().suppressPairs = 0;
    }
    Space* space = nullptr;
};
}  // namespace

TEST_F(CollisionScene, UnitCirclesPushApartAndExchangeImpulse)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0}, {2, 2, 1});
    GameObject* b = Spawn(space, "B", {1.5f, 0, 0}, {2, 2, 1});
    AddCollider(a, Circle);
    AddCollider(b, Circle);
    RigidBody* ra = AddBody(a, 1);
    RigidBody* rb = AddBody(b, 1);
    ra->Velocity = {2, 0, 0};

    System().CollideAllBodies();

    // An assertion that stops the test, because the next line indexes the vector. The reference
    // taken there is only good until a later pass changes the pairs.
    ASSERT_EQ(System().currentPairs.size(), 1u);
    const Contact& contact = System().currentPairs[0].contact;
    // Scale 2 gives radius 1, so the overlap is 1 + 1 - 1.5 = 0.5. With equal inverse masses each
    // side moves half of it, 0.25.
    EXPECT_FLOAT_EQ(contact.penetration, 0.5f);
    EXPECT_EQ(contact.normal, glm::vec3(1, 0, 0));
    EXPECT_FLOAT_EQ(a->GetPosition().x, -0.25f);
    EXPECT_FLOAT_EQ(b->GetPosition().x, 1.75f);
    // With the factor 0.908, 2 * 0.908 + 2 = 3.816, and each body's velocity changes by a quarter
    // of that, 0.954: 2 - 0.954 = 1.046 and 0 + 0.954. The sum stays 2.
    EXPECT_NEAR(ra->Velocity.x, 1.046f, 1e-5f);
    EXPECT_NEAR(rb->Velocity.x, 0.954f, 1e-5f);
    EXPECT_EQ(ra->Velocity.y, 0.0f);
    // PreviousPosition holds where the body stood before the correction, not after it.
    EXPECT_EQ(ra->PreviousPosition, glm::vec3(0, 0, 0));
    EXPECT_EQ(rb->PreviousPosition, glm::vec3(1.5f, 0, 0));
}

TEST_F(CollisionScene, ImmovableSideTakesNoneOfTheCorrection)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0}, {2, 2, 1});
    GameObject* ground = Spawn(space, "Ground", {0, -1.5f, 0}, {10, 2, 1});
    AddCollider(a, AABB);
    AddCollider(ground, AABB);
    RigidBody* body = AddBody(a, 1);
    AddBody(ground, 0);
    body->Velocity = {0, -3, 0};

    System().CollideAllBodies();

    // The box spans y -1 to 1 and the ground -2.5 to -0.5, so they overlap by 0.5 on y but by 2 or
    // more on x. The smaller axis is chosen, and inverse mass 0 leaves the whole 0.5 to the box.
    EXPECT_FLOAT_EQ(a->GetPosition().y, 0.5f);
    EXPECT_EQ(ground->GetPosition(), glm::vec3(0, -1.5f, 0));
    // vrel = 3 along the normal (0,-1,0): j = 3 * -0.908 - 3, all of it on the moving side.
    EXPECT_NEAR(body->Velocity.y, -3.0f - (3.0f * -0.908f - 3.0f), 1e-5f);
}

TEST_F(CollisionScene, EventSequenceOverFourFrames)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(space, "B", {0.5f, 0, 0});
    AddCollider(a, AABB);
    AddCollider(b, AABB);
    AddRecorder(a);
    AddRecorder(b);

    EXPECT_EQ(Pass(), (Log{"A:Started:B", "B:Started:A"}));
    EXPECT_EQ(Pass(), (Log{"A:Persisted:B", "B:Persisted:A"}));
    EXPECT_EQ(Pass(), (Log{"A:Persisted:B", "B:Persisted:A"}));
    // Without rigid bodies nothing moved.
    EXPECT_EQ(a->GetPosition(), glm::vec3(0, 0, 0));
    EXPECT_EQ(b->GetPosition(), glm::vec3(0.5f, 0, 0));
    // At x = 5 the unit boxes are 4 apart. Ended goes out once, to the second object first, the
    // reverse of the Started order.
    b->SetPosition({5, 0, 0});
    EXPECT_EQ(Pass(), (Log{"B:Ended", "A:Ended"}));
    EXPECT_EQ(Pass(), Log{});
}

// The pair lists are open to game code: a pass matches what the list holds, not what it recorded.
TEST_F(CollisionScene, PairsEditedBetweenPassesAreMatchedByTheirColliders)
{
    const char* names[] = {"A", "B", "C", "D"};
    const float xs[] = {0, 0.5f, 10, 10.5f};
    for (int k = 0; k < 4; ++k) {
        GameObject* o = Spawn(space, names[k], {xs[k], 0, 0});
        AddCollider(o, AABB);
        AddRecorder(o);
    }
    EXPECT_EQ(Pass(), (Log{"A:Started:B", "B:Started:A", "C:Started:D", "D:Started:C"}));
    System().currentPairs.erase_at(0);
    EXPECT_EQ(Pass(), (Log{"A:Started:B", "B:Started:A", "C:Persisted:D", "D:Persisted:C"}));
    EXPECT_EQ(Pass(), (Log{"A:Persisted:B", "B:Persisted:A", "C:Persisted:D", "D:Persisted:C"}));
}

TEST_F(CollisionScene, SpacesSeparateObjectsButOneObjectPairsWithItself)
{
    Space* other = World::GetInstance().SpawnSpace("Other");
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(other, "B", {0, 0, 0});
    AddCollider(a, AABB);
    AddCollider(b, Circle);
    AddRecorder(b);
    EXPECT_EQ(Pass(), Log{});

    // B now owns a circle and a box that overlap. Both sides of that pair have the same owner, so
    // its one recorder hears Started twice, with itself as the other object.
    AddCollider(b, AABB);
    EXPECT_EQ(Pass(), (Log{"B:Started:B", "B:Started:B"}));
}

TEST_F(CollisionScene, StaticCollidersAreNeverTestedAgainstEachOther)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(space, "B", {0.5f, 0, 0});
    AddCollider(a, AABB);
    AddCollider(b, AABB);
    AddBody(a, 0);
    AddBody(b, 0);
    AddRecorder(a);
    // Colliders join the dynamic list at BeginPlay and are sorted only at the end of a pass.
    // Without this call the first pass would still find both in the dynamic list and report them.
    System().CheckLists();
    ASSERT_EQ(System().staticColliders.size(), 2u);

    EXPECT_EQ(Pass(), Log{});
    EXPECT_EQ(System().currentPairs.size(), 0u);
}

TEST_F(CollisionScene, CheckListsMovesCollidersAtTheEndOfThePass)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* loose = Spawn(space, "Loose", {10, 0, 0});
    GameObject* bare = Spawn(space, "Bare", {20, 0, 0});
    Collider* ca = AddCollider(a, AABB);
    Collider* cl = AddCollider(loose, AABB);
    Collider* cb = AddCollider(bare, AABB);
    RigidBody* body = AddBody(a, 1);
    AddBody(loose, 1);

    System().CollideAllBodies();
    EXPECT_EQ(System().dynamicColliders.size(), 3u);

    // The inverse mass is read again when the lists are checked, so changing it on a live body
    // moves the collider. The dynamic list goes from a, loose, bare to loose, bare, and later to
    // loose, bare, a.
    body->InvMass = 0;
    System().CollideAllBodies();
    ASSERT_EQ(System().dynamicColliders.size(), 2u);
    EXPECT_EQ(System().dynamicColliders[0], cl);  // order of the rest kept
    EXPECT_EQ(System().dynamicColliders[1], cb);  // no body: stays dynamic
    ASSERT_EQ(System().staticColliders.size(), 1u);
    EXPECT_EQ(System().staticColliders[0], ca);

    body->InvMass = 0.5f;
    System().CollideAllBodies();
    ASSERT_EQ(System().dynamicColliders.size(), 3u);
    EXPECT_EQ(System().dynamicColliders[2], ca);  // back at the end
    EXPECT_EQ(System().staticColliders.size(), 0u);
}

TEST_F(CollisionScene, PairTableAndNormalDirection)
{
    GameObject* boxOwner = Spawn(space, "Box", {0, 0, 0}, {2, 2, 1});
    GameObject* circleOwner = Spawn(space, "Circle", {1.5f, 0, 0}, {2, 2, 1});
    Collider* box = AddCollider(boxOwner, AABB);
    Collider* circle = AddCollider(circleOwner, Circle);
    // Both argument orders give the same function, so the function itself has to work out which
    // collider is the box.
    ASSERT_EQ(System().GetCollisionFn(box, circle), &CollideBoxCircle);
    ASSERT_EQ(System().GetCollisionFn(circle, box), &CollideBoxCircle);

    // Whichever comes first, the normal points from the first towards the second.
    Contact c;
    ASSERT_TRUE(CollideBoxCircle(box, circle, &c));
    EXPECT_EQ(c.normal, glm::vec3(1, 0, 0));
    ASSERT_TRUE(CollideBoxCircle(circle, box, &c));
    EXPECT_EQ(c.normal, glm::vec3(-1, 0, 0));

    // An oriented box against a circle, circle first: the normal still runs first to second.
    box->Shape = OBB;
    ASSERT_EQ(System().GetCollisionFn(circle, box), &CollideOrientedBoxCircle);
    ASSERT_TRUE(CollideOrientedBoxCircle(circle, box, &c));
    EXPECT_NEAR(c.normal.x, -1.0f, 1e-6f);
    EXPECT_EQ(System().GetCollisionFn(box, box), &CollideOrientedBoxes);
    // The lookup reads Shape at the time of the call. With box still an OBB the mixed pair needs
    // the oriented test, while circle against itself is now a pair of plain boxes.
    circle->Shape = AABB;
    EXPECT_EQ(System().GetCollisionFn(box, circle), &CollideOrientedBoxes);
    EXPECT_EQ(System().GetCollisionFn(circle, circle), &CollideBoxBox);

    // Codes the engine never produces have no pair function and are skipped.
    circle->Shape = 3;
    EXPECT_EQ(System().GetCollisionFn(box, circle), nullptr);
    circle->Shape = 8;
    EXPECT_EQ(System().GetCollisionFn(box, circle), nullptr);
    EXPECT_EQ(Pass(), Log{});
}

TEST_F(CollisionScene, SuppressedPairsResolveWithoutEvents)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0}, {2, 2, 1});
    GameObject* b = Spawn(space, "B", {1.5f, 0, 0}, {2, 2, 1});
    AddCollider(a, Circle);
    AddCollider(b, Circle);
    AddBody(a, 1);
    AddBody(b, 1);
    AddRecorder(a);
    System().suppressPairs = 1;
    EXPECT_EQ(Pass(), Log{});
    // Half of the 0.5 overlap is still applied, 1.5 + 0.25, so suppression affects the events and
    // not the resolution.
    EXPECT_FLOAT_EQ(b->GetPosition().x, 1.75f);
}

// Removing a collider, its object, or the whole level between two passes: the next pass
// never reaches what was deleted, and a surviving owner hears that its collision ended.
TEST_F(CollisionScene, DestroyedColliderEndsItsCollisionsForTheSurvivor)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(space, "B", {0.5f, 0, 0});
    GameObject* c = Spawn(space, "C", {-0.5f, 0, 0});
    AddCollider(a, AABB);
    Collider* cb = AddCollider(b, AABB);
    AddCollider(c, AABB);
    AddRecorder(a);
    AddRecorder(b);
    AddRecorder(c);
    Pass();

    b->RemoveComp(cb);
    space->RemoveObject(c);
    // RemoveComp and RemoveObject only queue the removal; this carries it out, and a's collider is
    // the one left.
    World::GetInstance().DestroyPendingRemovals();
    EXPECT_EQ(System().dynamicColliders.size(), 1u);

    // One Ended for each lost partner; the lines look alike because Ended names no other object. B
    // still exists and has a recorder, but hears nothing because its own collider is gone.
    EXPECT_EQ(Pass(), (Log{"A:Ended", "A:Ended"}));
    EXPECT_EQ(Pass(), Log{});
}

TEST_F(CollisionScene, ClearedLevelLeavesNoPairRecordBehind)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(space, "B", {0.5f, 0, 0});
    AddCollider(a, AABB);
    AddCollider(b, AABB);
    AddRecorder(a);
    Pass();
    ASSERT_EQ(System().currentPairs.size(), 1u);

    World::GetInstance().ClearLevel(false);
    EXPECT_EQ(System().dynamicColliders.size(), 0u);
    EXPECT_EQ(System().staticColliders.size(), 0u);
    // Entries may remain in the list as long as both pointers are null, so an empty list passes as
    // well.
    for (const CollisionPair& pair : System().currentPairs)
        EXPECT_TRUE(pair.first == nullptr && pair.second == nullptr);

    // New colliders may take the freed addresses: nothing of the old pair may match them.
    Space* fresh = World::GetInstance().GetSpace(0);
    GameObject* d = Spawn(fresh, "D", {0, 0, 0});
    GameObject* e = Spawn(fresh, "E", {0.5f, 0, 0});
    AddCollider(d, AABB);
    AddCollider(e, AABB);
    AddRecorder(d);
    // Started is the proof: had the old record matched a reused address, the pair would have been
    // reported as Persisted.
    EXPECT_EQ(Pass(), Log{"D:Started:E"});
}

TEST_F(CollisionScene, DegenerateCollidersNeverOverlap)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    GameObject* target = Spawn(space, "Target", {0, 0, 0}, {4, 4, 1});
    AddCollider(target, AABB);
    AddBody(target, 1);
    struct Case {
        const char* name;
        glm::vec3 position;
        glm::vec3 scale;
        int shape;
    };
    // The finite cases sit at the origin, inside the target and on top of one another, so a
    // missing size check would produce pairs. The target has a movable body, so a stray
    // correction, even a NaN one, would show in its position.
    for (Case c :
         {Case{"NaN position", {nan, 0, 0}, {1, 1, 1}, AABB}, Case{"NaN scale", {0, 0, 0}, {nan, 1, 1}, Circle},
          Case{"infinite position", {inf, 0, 0}, {1, 1, 1}, OBB}, Case{"zero box", {0, 0, 0}, {0, 0, 1}, AABB},
          Case{"zero circle", {0, 0, 0}, {0, 0, 1}, Circle}, Case{"flat oriented box", {0, 0, 0}, {1, 0, 1}, OBB}}) {
        GameObject* o = Spawn(space, c.name, c.position, c.scale);
        AddCollider(o, c.shape);
        AddBody(o, 1);
    }
    for (int frame = 0; frame < 3; ++frame)
        System().CollideAllBodies();
    EXPECT_EQ(System().currentPairs.size(), 0u);
    EXPECT_EQ(target->GetPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CollisionScene, CollidersWithoutBodiesOnlyReport)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    GameObject* b = Spawn(space, "B", {0.5f, 0, 0});
    AddCollider(a, OBB);
    AddCollider(b, OBB);
    AddBody(a, 1);
    System().CollideAllBodies();
    EXPECT_EQ(System().currentPairs.size(), 1u);
    // Having a body on one side is not enough: the pair is recorded, but a stays put although its
    // inverse mass is 1.
    EXPECT_EQ(a->GetPosition(), glm::vec3(0, 0, 0));
}

TEST_F(CollisionScene, ClearBodiesEmptiesBothLists)
{
    GameObject* a = Spawn(space, "A", {0, 0, 0});
    AddCollider(a, AABB);
    AddCollider(a, Circle);
    AddBody(a, 0);
    System().CheckLists();
    // Added after CheckLists has moved the first two to the static list, so both lists hold
    // something before they are cleared.
    AddCollider(a, OBB);
    System().ClearBodies();
    EXPECT_EQ(System().dynamicColliders.size(), 0u);
    EXPECT_EQ(System().staticColliders.size(), 0u);
}

// The pass keeps what it read of an object from one frame to the next; a body attached in
// between must still be found, and one taken away must no longer be used.
TEST_F(CollisionScene, BodiesAttachedOrRemovedBetweenPassesAreSeen)
{
    GameObject* wall = Spawn(space, "Wall", {0, 0, 0}, {2, 2, 1});
    GameObject* mover = Spawn(space, "Mover", {1.5f, 0, 0}, {2, 2, 1});
    AddCollider(wall, AABB);
    AddCollider(mover, AABB);
    AddBody(wall, 0);
    System().CollideAllBodies();
    EXPECT_EQ(mover->GetPosition().x, 1.5f);  // no body yet: it only reports

    RigidBody* body = AddBody(mover, 1);
    System().CollideAllBodies();
    // The mover's left edge at 0.5 is 0.5 inside the wall's right edge at 1. The wall has inverse
    // mass 0, so the mover takes it all: 1.5 + 0.5 = 2.
    EXPECT_FLOAT_EQ(mover->GetPosition().x, 2.0f);

    // Put back into the overlap, so that a body still remembered after its removal would push the
    // mover again.
    mover->SetPosition({1.5f, 0, 0});
    mover->RemoveComp(body);
    World::GetInstance().DestroyPendingRemovals();
    System().CollideAllBodies();
    EXPECT_EQ(mover->GetPosition().x, 1.5f);
}

namespace {
// Neither object in the test using this has a body, so the contact's values move nothing; only the
// returned true matters.
bool AlwaysTouching(Collider*, Collider*, Contact* out)
{
    *out = Contact{};
    return true;
}
}  // namespace

// The broad phase knows only the engine's own shapes: a pair function put in their place
// still meets every pair.
TEST_F(CollisionScene, ReplacedPairFunctionMeetsEveryPair)
{
    AddCollider(Spawn(space, "A", {0, 0, 0}), AABB);
    AddCollider(Spawn(space, "B", {100, 0, 0}), AABB);
    System().pairTable[AABB] = AlwaysTouching;
    System().CollideAllBodies();
    // Restores the engine's own functions at once, since the table belongs to the singleton and
    // would affect later tests. The recorded pair survives the reload, and the next pass drops it
    // because the boxes are 100 apart.
    System().Load();
    EXPECT_EQ(System().currentPairs.size(), 1u);
    System().CollideAllBodies();
    EXPECT_EQ(System().currentPairs.size(), 0u);
}

namespace {
// Touching pairs A<k>-B<k> along a row, far apart from each other, in a level cleared first.
struct TouchingRow {
    std::vector<GameObject*> a, b;
    std::vector<Collider*> aColliders;
};

TouchingRow SpawnTouchingRow(std::size_t count)
{
    World::GetInstance().ClearLevel(false);
    Space* space = World::GetInstance().GetSpace(0);
    Pass();  // the pairs of the cleared level end
    TouchingRow row;
    for (std::size_t k = 0; k < count; ++k) {
        const float x = 10.0f * static_cast<float>(k);
        row.a.push_back(Spawn(space, ("A" + std::to_string(k)).c_str(), {x, 0, 0}));
        row.b.push_back(Spawn(space, ("B" + std::to_string(k)).c_str(), {x + 0.5f, 0, 0}));
        row.aColliders.push_back(AddCollider(row.a.back(), AABB));
        AddCollider(row.b.back(), AABB);
    }
    return row;
}

void Part(GameObject* b) { b->SetPosition(b->GetPosition() + glm::vec3(0, 50, 0)); }

// Per pair of the row: 'P' keeps touching, 'E' parts after the first pass; 'r' gives both
// objects recorders, '-' none.
struct PartingPlan {
    const char* touch;
    const char* recorded;
};

Log ExpectedAfterParting(const PartingPlan& plan)
{
    Log expected;
    const std::size_t count = std::strlen(plan.touch);
    for (std::size_t k = 0; k < count; ++k) {
        const std::string a = "A" + std::to_string(k), b = "B" + std::to_string(k);
        if (plan.touch[k] == 'P' && plan.recorded[k] == 'r')
            expected.insert(expected.end(), {a + ":Persisted:" + b, b + ":Persisted:" + a});
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (plan.touch[k] == 'E' && plan.recorded[k] == 'r')
            expected.insert(expected.end(), {"B" + std::to_string(k) + ":Ended", "A" + std::to_string(k) + ":Ended"});
    }
    return expected;
}
}  // namespace

// Pairs that part in runs of one, two, three and more between pairs that stay, and objects
// without handlers before and after ones with them: each pair is told exactly its own fate.
TEST_F(CollisionScene, PartingPairsAreToldTheirOwnFateWhateverSurroundsThem)
{
    const PartingPlan plans[] = {
        {"PEPEEPEEEPEEEEP", "rrrrrrrrrrrrrrr"},
        {"EEEEEPPP", "---rr-r-"},
        {"EEPPEE", "-r--r-"},
        {"PPPE", "---r"},
        {"EEEE", "rrrr"},
    };
    for (const PartingPlan& plan : plans) {
        SCOPED_TRACE(plan.touch + std::string(" ") + plan.recorded);
        const TouchingRow row = SpawnTouchingRow(std::strlen(plan.touch));
        for (std::size_t k = 0; k < row.a.size(); ++k) {
            if (plan.recorded[k] == 'r') {
                AddRecorder(row.a[k]);
                AddRecorder(row.b[k]);
            }
        }
        Pass();
        for (std::size_t k = 0; k < row.b.size(); ++k) {
            if (plan.touch[k] == 'E')
                Part(row.b[k]);
        }
        EXPECT_EQ(Pass(), ExpectedAfterParting(plan));
    }
}

namespace {
// Runs its action when its object's collision ends.
class EndListener : public Component {
public:
    explicit EndListener(std::function<void()> onEnded) : mOnEnded(std::move(onEnded)) {}
    void Construct() override { Engine::Events::subscribe(GetParent(), this, &EndListener::OnEnded); }
    void Destroy() override { Engine::Events::unsubscribe<Eventlist::OnCollisionEndedEvent>(GetParent(), this); }
    void OnEnded(const Eventlist::OnCollisionEndedEvent&) { mOnEnded(); }

private:
    std::function<void()> mOnEnded;
};
}  // namespace

// A handler told of one ending may destroy a collider of a later ending pair or empty the list:
// the rest is told as things then stand, the survivor of the destroyed side included.
TEST_F(CollisionScene, EndingsAfterAHandlerRanFollowWhatItChanged)
{
    struct Case {
        const char* name;
        bool emptiesList;
        Log expected;
    };
    const Case cases[] = {
        {"destroys a collider", false, {"B2:Ended", "A2:Ended", "B3:Ended"}},
        {"empties the list", true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TouchingRow row = SpawnTouchingRow(4);
        const std::vector<GameObject*>& a = row.a;
        const std::vector<GameObject*>& b = row.b;
        // Pair 0 has no handlers, pair 1 only the one acting; pairs 2 and 3 record.
        Collider* doomed = row.aColliders[3];
        GameObject* doomedOwner = a[3];
        const bool empties = c.emptiesList;
        b[1]->AddComp(new EndListener([doomed, doomedOwner, empties] {
            if (empties) {
                System().previousPairs.clear();
                return;
            }
            doomedOwner->RemoveComp(doomed);
            World::GetInstance().DestroyPendingRemovals();
        }));
        for (int k = 2; k < 4; ++k) {
            AddRecorder(a[k]);
            AddRecorder(b[k]);
        }
        Pass();
        for (GameObject* o : b)
            Part(o);
        // A3's collider is gone by pair 3: only its partner hears, though A3 still records.
        EXPECT_EQ(Pass(), c.expected);
    }
}
