// The collision pass with its broad phase must behave exactly like the plain all-pairs pass:
// same pairs in the same order, the same corrected positions and velocities, the same events.
#include <cstring>
#include <random>

#include <gtest/gtest.h>

#include "AllPairsPass.h"
#include "PhysicsScene.h"

using namespace PhysicsTest;

namespace {
struct Trace {
    std::vector<std::string> events;  // per frame, "frame|..." lines
    std::vector<float> state;         // positions and velocities of every object, every frame
    std::size_t pairs = 0;            // pairs recorded over the run, to know the scene was busy
};

struct SceneBuilder {
    explicit SceneBuilder(unsigned seed) : random(seed) {}

    float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(random); }
    bool Chance(float p) { return Uniform(0, 1) < p; }
    int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); }

    void AddShape(GameObject* owner)
    {
        const int shapes[] = {AABB, Circle, OBB};
        const glm::vec2 offsetScale = Chance(0.3f) ? glm::vec2(Uniform(-0.5f, 1), Uniform(-0.5f, 1)) : glm::vec2(0);
        const glm::vec2 offsetPosition = Chance(0.3f) ? glm::vec2(Uniform(-1, 1), Uniform(-1, 1)) : glm::vec2(0);
        const float offsetRotation = Chance(0.3f) ? Uniform(-3, 3) : 0.0f;
        Collider* c = AddCollider(owner, shapes[Pick(3)], offsetScale, offsetPosition, offsetRotation);
        if (Chance(0.02f))
            CollisionSystem::GetInstance().AddCollider(c);  // listed twice
    }

    GameObject* AddObject(Space* space)
    {
        std::string name = "O";
        name.append(std::to_string(next++));
        glm::vec3 scale(Uniform(0.5f, 4), Uniform(0.5f, 4), 1);
        if (Chance(0.05f))
            scale.x = -scale.x;
        GameObject* o =
            Spawn(space, name.c_str(), {Uniform(0, extent), Uniform(0, extent), Uniform(-0.2f, 0.2f)}, scale);
        if (Chance(0.3f))
            o->SetRotation(Uniform(-3, 3));
        AddShape(o);
        if (Chance(0.1f))
            AddShape(o);
        if (Chance(0.7f)) {
            const float masses[] = {0.0f, 0.25f, 1.0f, 1.0f};
            RigidBody* body = AddBody(o, masses[Pick(4)], Chance(0.1f));
            body->Velocity = {Uniform(-5, 5), Uniform(-5, 5), 0};
            body->Gravity = {0, Uniform(-3, 0), 0};
            body->Drag = 1.0f;
        }
        AddRecorder(o);
        return o;
    }

    std::mt19937 random;
    int next = 0;
    float extent = 40.0f;
};

void Record(Trace& trace, int frame)
{
    for (const std::string& e : EventLog())
        trace.events.push_back(std::to_string(frame) + "|" + e);
    EventLog().clear();
    World& world = World::GetInstance();
    for (std::size_t s = 0; s < world.GetSpaceCount(); ++s) {
        for (std::size_t i = 0; i < world.GetSpace(s)->GetObjectCount(); ++i) {
            GameObject* o = world.GetSpace(s)->GetObjectById(i);
            const glm::vec3 p = o->GetPosition();
            trace.state.insert(trace.state.end(), {p.x, p.y, p.z});
            if (RigidBody* body = o->GetComponent<RigidBody>())
                trace.state.insert(trace.state.end(), {body->Velocity.x, body->Velocity.y, body->Velocity.z});
        }
    }
    trace.pairs += CollisionSystem::GetInstance().currentPairs.size();
}

// Edits between frames, so that the lists and the pair records change under the pass.
void Disturb(SceneBuilder& scene, int frame)
{
    World& world = World::GetInstance();
    Space* space = world.GetSpace(frame % world.GetSpaceCount());
    if (frame == 15 || frame == 40) {
        for (std::size_t i = 0; i < space->GetObjectCount(); i += 7) {
            if (RigidBody* body = space->GetObjectById(i)->GetComponent<RigidBody>())
                body->InvMass = frame == 15 ? 0.0f : 1.0f;
        }
    }
    if (frame == 25) {
        for (std::size_t i = 3; i < space->GetObjectCount(); i += 11) {
            GameObject* o = space->GetObjectById(i);
            if (Collider* c = o->GetComponent<Collider>())
                o->RemoveComp(c);
        }
        space->RemoveObject(space->GetObjectById(1));
        world.DestroyPendingRemovals();
    }
    if (frame == 30) {
        for (int k = 0; k < 10; ++k)
            scene.AddObject(space);
    }
    // Colliders reshaped in place, on objects that do not move by themselves as well.
    if (frame == 20) {
        for (std::size_t i = 0; i < space->GetObjectCount(); i += 5) {
            if (Collider* c = space->GetObjectById(i)->GetComponent<Collider>()) {
                c->offset.scale += glm::vec3(1.5f, 0.5f, 0);
                c->Shape = c->Shape == Circle ? AABB : Circle;
            }
        }
    }
    // Owners grown and turned where they stand, while they keep falling: their colliders' extents
    // change with them.
    if (frame == 35) {
        for (std::size_t i = 2; i < space->GetObjectCount(); i += 6) {
            GameObject* o = space->GetObjectById(i);
            o->SetScale(o->GetScale() * 1.6f);
            if (i % 12 == 2)
                o->SetRotation(o->GetRotation() + 0.7f);
        }
    }
    // A crowd carried far off, where the grid laid out so far does not reach.
    if (frame == 45) {
        for (std::size_t i = 0; i < space->GetObjectCount(); i += 3) {
            GameObject* o = space->GetObjectById(i);
            o->SetPosition(o->GetPosition() + glm::vec3(500, -300, 0));
        }
    }
}

Trace RunScene(unsigned seed, bool reference)
{
    World::GetInstance().ClearLevel(false);
    EventLog().clear();
    SceneBuilder scene(seed);
    World& world = World::GetInstance();
    Space* spaces[] = {world.GetSpace(0), world.SpawnSpace("Second"), world.SpawnSpace("Third")};
    for (int i = 0; i < 240; ++i)
        scene.AddObject(spaces[scene.Pick(3)]);
    // A long immovable floor under each space, larger than any cell.
    for (Space* space : spaces) {
        GameObject* floor = Spawn(space, "Floor", {20, 2, 0}, {400, 3, 1});
        AddCollider(floor, AABB);
        AddBody(floor, 0);
        AddRecorder(floor);
    }

    Trace trace;
    CollisionSystem& system = CollisionSystem::GetInstance();
    for (int frame = 0; frame < 60; ++frame) {
        Disturb(scene, frame);
        TickAll(1.0f / 60.0f);
        if (reference)
            AllPairsPass(system);
        else
            system.CollideAllBodies();
        Record(trace, frame);
    }
    return trace;
}

bool SameBits(const std::vector<float>& a, const std::vector<float>& b)
{
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}
}  // namespace

TEST(BroadPhase, MatchesTheAllPairsPassOnRandomScenes)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        const Trace fast = RunScene(seed, false);
        const Trace plain = RunScene(seed, true);
        EXPECT_GT(plain.pairs, 1000u) << "seed " << seed << ": the scene should be busy";
        EXPECT_EQ(fast.pairs, plain.pairs) << "seed " << seed;
        EXPECT_EQ(fast.events, plain.events) << "seed " << seed;
        EXPECT_TRUE(SameBits(fast.state, plain.state)) << "seed " << seed;
    }
}

// A pile on a floor: every body pushed about by its neighbours in every pass, so that the broad
// phase gives up keeping partners; then spread out and left still, so that it keeps them again,
// and left to fall. A row then takes its collider out of the grid: the owners of several colliders
// show that a collider moved after its row is not offered again, and one moved before it still is.
namespace {
Trace RunPile(bool reference, int columns = 15, bool someListedTwice = true)
{
    World::GetInstance().ClearLevel(false);
    EventLog().clear();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> size(0.9f, 1.1f), unit(0.0f, 1.0f);
    Space* space = World::GetInstance().GetSpace(0);
    constexpr int kRows = 20;
    for (int i = 0; i < columns * kRows; ++i) {
        const bool circle = unit(random) < 0.5f;
        const glm::vec3 scale =
            circle ? glm::vec3(glm::vec2(size(random)), 1) : glm::vec3(size(random), size(random), 1);
        std::string name = "P";
        name += std::to_string(i);
        GameObject* o = Spawn(space, name.c_str(), {i % columns + 0.5f, i / columns + 0.5f, 0}, scale);
        Collider* c = AddCollider(o, circle ? Circle : AABB);
        // Some bodies with a second collider, some colliders listed twice: rows that move an
        // owner of several slots, before and after those slots' own rows.
        if (i % 7 == 3)
            AddCollider(o, AABB, {-0.5f, -0.5f}, {0.3f, 0.2f});
        if (someListedTwice && i % 23 == 5)
            CollisionSystem::GetInstance().AddCollider(c);
        AddBody(o, 1)->Gravity = {0, -10, 0};
        AddRecorder(o);
    }
    GameObject* floor = Spawn(space, "Floor", {columns * 0.5f, -0.5f, 0}, {4.0f * columns, 1, 1});
    AddCollider(floor, AABB);
    AddBody(floor, 0);
    Trace trace;
    CollisionSystem& system = CollisionSystem::GetInstance();
    for (int frame = 0; frame < 120; ++frame) {
        // Spread out and still, then falling again.
        if (frame == 40) {
            for (int i = 0; i < columns * kRows; ++i) {
                GameObject* o = space->GetObjectById(i);
                o->SetPosition({(i % columns) * 3.0f, (i / columns) * 3.0f + 2.0f, 0});
                o->GetComponent<RigidBody>()->Velocity = glm::vec3(0);
            }
        }
        if (frame < 40 || frame >= 80)
            TickAll(1.0f / 60.0f);
        reference ? AllPairsPass(system) : system.CollideAllBodies();
        Record(trace, frame);
    }
    return trace;
}
}  // namespace

TEST(BroadPhase, MatchesTheAllPairsPassInAPileAndAfterIt)
{
    const Trace fast = RunPile(false);
    const Trace plain = RunPile(true);
    EXPECT_GT(plain.pairs, 10000u);
    EXPECT_EQ(fast.pairs, plain.pairs);
    EXPECT_EQ(fast.events, plain.events);
    EXPECT_TRUE(SameBits(fast.state, plain.state));
}

// With every collider listed once, a pass matches its pairs to the last pass's by their slots.
TEST(BroadPhase, MatchesTheAllPairsPassInAPileOfCollidersListedOnce)
{
    const Trace fast = RunPile(false, 15, false);
    const Trace plain = RunPile(true, 15, false);
    EXPECT_GT(plain.pairs, 10000u);
    EXPECT_EQ(fast.pairs, plain.pairs);
    EXPECT_EQ(fast.events, plain.events);
    EXPECT_TRUE(SameBits(fast.state, plain.state));
}

// A pile ends with every row searching; the next level, larger, starts with rows searching
// among more colliders than the searches have ever found room for.
TEST(BroadPhase, MatchesTheAllPairsPassWhenALargerPileFollows)
{
    RunPile(false, 3);
    const Trace fast = RunPile(false, 30);
    const Trace plain = RunPile(true, 30);
    EXPECT_EQ(fast.pairs, plain.pairs);
    EXPECT_EQ(fast.events, plain.events);
    EXPECT_TRUE(SameBits(fast.state, plain.state));
}

// Resolution pushes colliders into partners they did not touch when their row began: a chain
// of boxes, each pushed into the next, must be found link by link.
namespace {
// P is pushed off the immovable wall W into L, which it did not touch when its row began.
std::vector<float> PushIntoThird(bool reference)
{
    World::GetInstance().ClearLevel(false);
    Space* space = World::GetInstance().GetSpace(0);
    GameObject* p = Spawn(space, "P", {0, 0, 0}, {2, 2, 1});
    GameObject* w = Spawn(space, "W", {1.5f, 0, 0}, {2, 2, 1});
    GameObject* l = Spawn(space, "L", {-2.3f, 0, 0}, {2, 2, 1});
    for (GameObject* o : {p, w, l})
        AddCollider(o, AABB);
    AddBody(p, 1);
    AddBody(w, 0);
    AddBody(l, 1);
    CollisionSystem& system = CollisionSystem::GetInstance();
    reference ? AllPairsPass(system) : system.CollideAllBodies();
    return {p->GetPosition().x, l->GetPosition().x, float(system.currentPairs.size())};
}
}  // namespace

TEST(BroadPhase, FindsPartnersReachedOnlyAfterACorrection)
{
    const std::vector<float> fast = PushIntoThird(false);
    const std::vector<float> plain = PushIntoThird(true);
    EXPECT_TRUE(SameBits(fast, plain));
    EXPECT_EQ(plain[2], 2.0f);   // P-W, then P-L
    EXPECT_LT(plain[1], -2.3f);  // L was pushed
}
