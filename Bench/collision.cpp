// The collision pass with its broad phase against the plain all-pairs pass it must match, and
// Box2D 2.4 on the same bodies (one velocity and one position iteration, no continuous
// collision, no sleeping). The pass does no solving, so its peer is Box2D's own collision
// work from its step profile (narrow phase plus broad phase); the whole step is kept beside it.
// The pile is the hard case: every body rests on others, so nearly every candidate touches.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "AllPairsPass.h"
#include "PhysicsScene.h"
#include "Support/BenchSupport.h"

#ifdef ORVAX_HAVE_BOX2D
#include <box2d/box2d.h>
#endif

using namespace Orvax;
using namespace Orvax::Physics;

namespace {
struct Body {
    glm::vec2 position;
    glm::vec2 size;  // a circle uses size.x as its diameter
    bool circle;
    bool fixed;  // a wall of the pile's container
};

constexpr int kPileDepth = 20;

struct Scene {
    std::vector<Body> bodies;
    float gravity = 0.0f;
};

// N bodies 1 to 2 units across on a jittered lattice with room between them; about one in
// ten is then moved onto its neighbour so that the two overlap.
Scene MakeScattered(int n)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> size(1.0f, 2.0f), jitter(-0.2f, 0.2f), unit(0.0f, 1.0f);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = 3.0f;
    Scene scene;
    for (int i = 0; i < n; ++i) {
        Body b;
        b.circle = unit(random) < 0.5f;
        b.size = b.circle ? glm::vec2(size(random)) : glm::vec2(size(random), size(random));
        b.position = {(i % columns) * spacing + jitter(random), (i / columns) * spacing + jitter(random)};
        b.fixed = false;
        scene.bodies.push_back(b);
    }
    for (int i = 1; i < n; ++i) {
        if (unit(random) < 0.1f)
            scene.bodies[i].position = scene.bodies[i - 1].position + glm::vec2(1.2f, 0.3f);
    }
    return scene;
}

// N boxes and circles about one unit across, stacked edge to edge twenty deep in a walled
// container, and left to fall onto each other under gravity. (A deeper pile only crushes
// Box2D's one-iteration stacks, which then costs it more for reasons of its own.)
Scene MakePile(int n)
{
    std::mt19937 random(99);
    std::uniform_real_distribution<float> size(0.9f, 1.1f), jitter(-0.05f, 0.05f), unit(0.0f, 1.0f);
    const int columns = (n + kPileDepth - 1) / kPileDepth;
    const float width = static_cast<float>(columns);
    Scene scene;
    scene.gravity = -10.0f;
    for (int i = 0; i < n; ++i) {
        Body b;
        b.circle = unit(random) < 0.5f;
        b.size = b.circle ? glm::vec2(size(random)) : glm::vec2(size(random), size(random));
        b.position = {(i % columns) + 0.5f + jitter(random), (i / columns) + 0.5f + jitter(random)};
        b.fixed = false;
        scene.bodies.push_back(b);
    }
    const float height = 2.0f * kPileDepth;
    scene.bodies.push_back({{width * 0.5f, -0.5f}, {width + 2.0f, 1.0f}, false, true});           // floor
    scene.bodies.push_back({{-0.5f, height * 0.5f}, {1.0f, height + 2.0f}, false, true});         // left wall
    scene.bodies.push_back({{width + 0.5f, height * 0.5f}, {1.0f, height + 2.0f}, false, true});  // right
    return scene;
}

void BuildScene(const Scene& scene)
{
    World::GetInstance().ClearLevel(false);
    Space* space = World::GetInstance().GetSpace(0);
    for (const Body& b : scene.bodies) {
        GameObject* o = PhysicsTest::Spawn(space, "Body", glm::vec3(b.position, 0.0f), glm::vec3(b.size, 1.0f));
        PhysicsTest::AddCollider(o, b.circle ? Circle : AABB);
        RigidBody* body = PhysicsTest::AddBody(o, b.fixed ? 0.0f : 1.0f, b.fixed);
        body->Gravity = glm::vec3(0.0f, scene.gravity, 0.0f);
    }
    CollisionSystem::GetInstance().CollideAllBodies();  // sorts the walls into the static list
}

// Milliseconds of each of `passes` timed steps after `warmUp` untimed ones, median.
double MedianMs(
    int warmUp, int passes, const std::function<void()>& step, const std::function<void()>& between = [] {})
{
    for (int i = 0; i < warmUp; ++i) {
        between();
        step();
    }
    std::vector<double> ms;
    for (int i = 0; i < passes; ++i) {
        between();
        ms.push_back(OrvaxBench::Milliseconds(step));
    }
    return OrvaxBench::Median(ms);
}

constexpr float kStep = 1.0f / 60.0f;

// The pass alone; with gravity the bodies are ticked between passes (untimed), as in a frame.
double OurPass(const Scene& scene, int warmUp, int passes)
{
    BuildScene(scene);
    auto tick = [&scene] {
        if (scene.gravity != 0.0f)
            PhysicsTest::TickAll(kStep);
    };
    return MedianMs(
        warmUp, passes, [] { CollisionSystem::GetInstance().CollideAllBodies(); }, tick);
}

double AllPairs(const Scene& scene, int passes)
{
    BuildScene(scene);
    return MedianMs(1, passes, [] { PhysicsTest::AllPairsPass(CollisionSystem::GetInstance()); });
}

#ifdef ORVAX_HAVE_BOX2D
struct Box2DFigures {
    double step;     // the whole step, median
    double collide;  // its profile's collide plus broad phase, median
};

void AddBox2DBody(b2World& world, const Body& b)
{
    b2BodyDef def;
    def.type = b.fixed ? b2_staticBody : b2_dynamicBody;
    def.position.Set(b.position.x, b.position.y);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    b2CircleShape circle;
    if (b.circle)
        circle.m_radius = b.size.x * 0.5f;
    else
        box.SetAsBox(b.size.x * 0.5f, b.size.y * 0.5f);
    body->CreateFixture(b.circle ? static_cast<b2Shape*>(&circle) : &box, 1.0f);
}

Box2DFigures Box2D(const Scene& scene, int warmUp, int passes)
{
    b2World world(b2Vec2(0.0f, scene.gravity));
    world.SetContinuousPhysics(false);
    world.SetAllowSleeping(false);
    for (const Body& b : scene.bodies)
        AddBox2DBody(world, b);
    for (int i = 0; i < warmUp; ++i)
        world.Step(kStep, 1, 1);
    std::vector<double> step, collide;
    for (int i = 0; i < passes; ++i) {
        step.push_back(OrvaxBench::Milliseconds([&world] { world.Step(kStep, 1, 1); }));
        const b2Profile& profile = world.GetProfile();
        collide.push_back(static_cast<double>(profile.collide) + profile.broadphase);
    }
    return {OrvaxBench::Median(step), OrvaxBench::Median(collide)};
}
#endif

void ScatteredFigures()
{
    double perColliderAt2000 = 0.0;
    for (int n : {500, 2000, 10000, 20000}) {
        const Scene scene = MakeScattered(n);
        const double ours = OurPass(scene, 1, 31);
        OrvaxBench::Report("collision", n, ours, "ms", 4);
        if (n <= 10000) {
            const double plain = AllPairs(scene, n >= 10000 ? 3 : 9);
            OrvaxBench::Report("collision/allpairs", n, plain, "ms", 4);
            OrvaxBench::Report("collision/speedup", n, plain / ours, "x", 1);
        }
        if (n == 2000)
            perColliderAt2000 = ours / n;
        if (n > 2000)  // 1.0 is linear growth from 2,000 colliders
            OrvaxBench::Report("collision/growth", n, ours / n / perColliderAt2000, "x", 3);
#ifdef ORVAX_HAVE_BOX2D
        const Box2DFigures peer = Box2D(scene, 1, 31);
        OrvaxBench::Report("collision/box2d-step", n, peer.step, "ms", 4);
        OrvaxBench::Report("collision/peer", n, peer.collide, "ms", 4);
        OrvaxBench::Report("collision/peer-ratio", n, ours / peer.collide, "x", 3);
#endif
        std::fflush(stdout);
    }
}

// The pile's passes alone, untimed, for instruction and cache counts of the same pile state:
// `valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*PassesToCount*'`.
__attribute__((noinline)) void PassesToCount(int passes)
{
    for (int i = 0; i < passes; ++i) {
        PhysicsTest::TickAll(kStep);
        CollisionSystem::GetInstance().CollideAllBodies();
    }
}

void CountedPile(int n, int passes)
{
    BuildScene(MakePile(n));
    for (int i = 0; i < 120; ++i) {
        PhysicsTest::TickAll(kStep);
        CollisionSystem::GetInstance().CollideAllBodies();
    }
    PassesToCount(passes);
    std::printf("pairs %zu\n", CollisionSystem::GetInstance().currentPairs.size());
}

void PileFigures()
{
    for (int n : {1000, 5000}) {
        const Scene scene = MakePile(n);
        const int settle = 120;  // two seconds of falling and settling before the timing starts
        const double ours = OurPass(scene, settle, 31);
        OrvaxBench::Report("collision/pile", n, ours, "ms", 4);
        OrvaxBench::Report("collision/pile-pairs", n, double(CollisionSystem::GetInstance().currentPairs.size()),
                           "pairs", 0);
#ifdef ORVAX_HAVE_BOX2D
        const Box2DFigures peer = Box2D(scene, settle, 31);
        OrvaxBench::Report("collision/pile-box2d", n, peer.step, "ms", 4);
        OrvaxBench::Report("collision/pile-peer-ratio", n, ours / peer.step, "x", 3);
        // The pile's ratio is to Box2D's whole step (its solver does what the pass's resolution
        // does); its collision work alone goes beside it.
        OrvaxBench::Report("collision/pile-peer", n, peer.collide, "ms", 4);
        OrvaxBench::Report("collision/pile-collide-ratio", n, ours / peer.collide, "x", 3);
#endif
        std::fflush(stdout);
    }
}
}  // namespace

// "scattered" or "pile" runs that half alone (for profiling); "count N passes" runs only the
// engine's pass over a pile of N; anything else runs both.
int main(int argc, char** argv)
{
    const std::string only = argc > 1 ? argv[1] : "";
    if (only == "count") {
        CountedPile(argc > 2 ? std::atoi(argv[2]) : 1000, argc > 3 ? std::atoi(argv[3]) : 41);
        return 0;
    }
    if (only != "pile")
        ScatteredFigures();
    if (only != "scattered")
        PileFigures();
    return 0;
}
