// The collision pass with its broad phase against the plain all-pairs pass it must match, and
// Box2D 2.4 stepping the same bodies (one velocity and one position iteration, no continuous
// collision, no sleeping) as the peer figure.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <vector>

#include "AllPairsPass.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Physics/Collider.h"
#include "Physics/CollisionSystem.h"
#include "Physics/RigidBody.h"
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
};

// N bodies 1 to 2 units across on a jittered lattice with room between them; about one in
// ten is then moved onto its neighbour so that the two overlap.
std::vector<Body> MakeBodies(int n)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> size(1.0f, 2.0f), jitter(-0.2f, 0.2f), unit(0.0f, 1.0f);
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float spacing = 3.0f;
    std::vector<Body> bodies;
    for (int i = 0; i < n; ++i) {
        Body b;
        b.circle = unit(random) < 0.5f;
        b.size = b.circle ? glm::vec2(size(random)) : glm::vec2(size(random), size(random));
        b.position = {(i % columns) * spacing + jitter(random), (i / columns) * spacing + jitter(random)};
        bodies.push_back(b);
    }
    for (int i = 1; i < n; ++i) {
        if (unit(random) < 0.1f)
            bodies[i].position = bodies[i - 1].position + glm::vec2(1.2f, 0.3f);
    }
    return bodies;
}

void BuildScene(const std::vector<Body>& bodies)
{
    World::GetInstance().ClearLevel(false);
    Space* space = World::GetInstance().GetSpace(0);
    for (const Body& b : bodies) {
        GameObject* o = space->SpawnObject("Body");
        o->SetPosition(glm::vec3(b.position, 0.0f));
        o->SetScale(glm::vec3(b.size, 1.0f));
        Collider* c = new Collider();
        c->Shape = b.circle ? Circle : AABB;
        o->AddComp(c);
        RigidBody* body = new RigidBody(1.0f);
        body->IsStatic = false;
        o->AddComp(body);
        c->BeginPlay();
        body->BeginPlay();
    }
}

// Milliseconds of each of `passes` consecutive steps after one untimed step, median.
double MedianMs(int passes, const std::function<void()>& step)
{
    step();
    std::vector<double> ms;
    for (int i = 0; i < passes; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return OrvaxBench::Median(ms);
}

double OurPass(const std::vector<Body>& bodies, int passes)
{
    BuildScene(bodies);
    return MedianMs(passes, [] { CollisionSystem::GetInstance().CollideAllBodies(); });
}

double AllPairs(const std::vector<Body>& bodies, int passes)
{
    BuildScene(bodies);
    return MedianMs(passes, [] { PhysicsTest::AllPairsPass(CollisionSystem::GetInstance()); });
}

#ifdef ORVAX_HAVE_BOX2D
double Box2DStep(const std::vector<Body>& bodies, int passes)
{
    b2World world(b2Vec2(0.0f, 0.0f));
    world.SetContinuousPhysics(false);
    world.SetAllowSleeping(false);
    for (const Body& b : bodies) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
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
    return MedianMs(passes, [&world] { world.Step(1.0f / 60.0f, 1, 1); });
}
#endif
}  // namespace

int main()
{
    for (int n : {500, 2000, 10000}) {
        const std::vector<Body> bodies = MakeBodies(n);
        const double ours = OurPass(bodies, 31);
        const double plain = AllPairs(bodies, n >= 10000 ? 3 : 9);
        OrvaxBench::Report("collision", n, ours, "ms", 4);
        OrvaxBench::Report("collision/allpairs", n, plain, "ms", 4);
        OrvaxBench::Report("collision/speedup", n, plain / ours, "x", 1);
#ifdef ORVAX_HAVE_BOX2D
        const double peer = Box2DStep(bodies, 31);
        OrvaxBench::Report("collision/box2d", n, peer, "ms", 4);
        OrvaxBench::Report("collision/peer-ratio", n, ours / peer, "x", 3);
#endif
        std::fflush(stdout);
    }
    return 0;
}
