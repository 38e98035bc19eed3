// Path terrain: ear clipping of star-shaped outlines, the ink mesh rebuild of a long path, and the path
// collider's standing tests for a crowd of bodies over long terrain.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <random>
#include <vector>

#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"

#include "Graphics/Model.h"
#include "Path/Components/PathCollider.h"
#include "Path/Components/PathComponent.h"
#include "Path/InkMesh.h"
#include "Path/Path2D.h"
#include "Path/Triangulation.h"
#include "Physics/RigidBody.h"
#include "Support/BenchSupport.h"

using namespace Orvax;
using namespace Orvax::Path;

namespace {

using Clock = std::chrono::steady_clock;

// A counter-clockwise star: every other corner pulled in, so half the corners are reflex.
std::vector<glm::dvec2> Star(int n)
{
    std::vector<glm::dvec2> outline;
    for (int i = 0; i < n; ++i) {
        const double angle = 2.0 * M_PI * i / n;
        const double radius = i % 2 == 0 ? 1000.0 : 800.0;
        outline.push_back({radius * std::cos(angle), radius * std::sin(angle)});
    }
    return outline;
}

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BenchTriangulate(int n)
{
    const std::vector<glm::dvec2> outline = Star(n);
    const int runs = n <= 100 ? 200 : 5;
    std::vector<Triangle2D> out;
    const auto start = Clock::now();
    for (int r = 0; r < runs; ++r) {
        out.clear();
        Triangulate(outline, out);
    }
    std::printf("BENCH path/triangulate %d %.3f ms\n", n, Milliseconds(Clock::now() - start) / runs);
}

void BenchInk()
{
    Path2D path;
    for (const glm::dvec2& p : Star(500))
        path.Push({static_cast<float>(p.x), static_cast<float>(p.y), 0.0f});
    path.UpdatePathLocal();
    const float length = path.GetTotalLength();
    for (int i = 0; i < 50; ++i)
        path.inkRanges.push_back({length * i / 50.0f, length * (i + 0.6f) / 50.0f, static_cast<unsigned>(i % 2)});
    const int runs = 500;
    InkTriangles ink;
    const auto start = Clock::now();
    for (int r = 0; r < runs; ++r) {
        BuildInkTriangles(path, {50.0f, 20.0f}, ink);
        Graphics::Model* model = AcquireInkModel();
        for (std::size_t t = 0; t < ink.band.triangles.size(); ++t)
            AddBandTriangle(*model, ink.band, t, 100.0f, false, ink.colors[t]);
        model->UploadToGPU();
        ReleaseInkModel(model);
    }
    std::printf("BENCH path/ink 500 %.1f us\n", Milliseconds(Clock::now() - start) * 1000.0 / runs);
}

// A rolling floor of 498 points over x 0 .. 10000 closed by two bottom corners: 500 points, drawn left to
// right along the top as terrain is edited.
void BuildTerrain(PathComponent& pc)
{
    for (int i = 0; i < 498; ++i) {
        const float x = 10000.0f * i / 497.0f;
        pc.path.Push({x, 200.0f * std::sin(x / 600.0f), 0.0f});
    }
    pc.path.Push({10000.0f, -1000.0f, 0.0f});
    pc.path.Push({0.0f, -1000.0f, 0.0f});
    pc.path.UpdatePathLocal();
}

// Per frame and body: both standing tests and the two side probes, what a persisted contact runs when the
// body is not standing. Bodies are put back where they started each frame (a landing moves them), as in a
// steady crowd: a third just above the floor, a third falling through it this frame, a third high up.
void BenchCollide()
{
    constexpr int kBodies = 100;
    PathComponent pc;
    BuildTerrain(pc);
    World::GetInstance().ClearLevel(false);
    Space* space = World::GetInstance().GetSpace(0);
    struct Body {
        PathCollider* collider;
        Physics::RigidBody* rigid;
        glm::vec3 from, to;
    };
    std::vector<Body> bodies;
    std::mt19937 random(99);
    std::uniform_real_distribution<float> along(50.0f, 9950.0f);
    for (int i = 0; i < kBodies; ++i) {
        GameObject* object = space->SpawnObject("Body");
        object->SetScale({20, 20, 0});
        auto* rigid = new Physics::RigidBody(1.0f);
        auto* collider = new PathCollider();
        object->AddComp(rigid);
        object->AddComp(collider);
        const float x = along(random), floor = 200.0f * std::sin(x / 600.0f);
        const float lift[3] = {25.0f, -15.0f, 400.0f};
        const glm::vec3 to(x, floor + lift[i % 3], 0.0f);
        const glm::vec3 from = i % 3 == 1 ? to + glm::vec3(0.0f, 40.0f, 0.0f) : to;
        rigid->Velocity = {30.0f, i % 3 == 1 ? -600.0f : 0.0f, 0.0f};
        bodies.push_back({collider, rigid, from, to});
    }
    const auto frame = [&] {
        for (Body& b : bodies) {
            b.collider->GetParent()->SetPosition(b.to);
            b.rigid->PreviousPosition = b.from;
            if (b.collider->checking(&pc) || b.collider->CheckCollisionPathPlayer(&pc))
                continue;
            const glm::vec3 p = b.to;
            b.collider->CheckPositionOnPath(p, true, &pc, p - glm::vec3(1, 0, 0));
            b.collider->CheckPositionOnPath(p, true, &pc, p + glm::vec3(1, 0, 0));
        }
    };
    std::vector<double> runs;
    for (int r = 0; r < 31; ++r)
        runs.push_back(OrvaxBench::Milliseconds([&] {
                           for (int f = 0; f < 20; ++f)
                               frame();
                       }) *
                       1000.0 / 20.0);
    OrvaxBench::Report("path/collide", kBodies, OrvaxBench::Median(runs), "us", 1);
}

}  // namespace

int main()
{
    BenchTriangulate(100);
    BenchTriangulate(1000);
    BenchInk();
    BenchCollide();
    return 0;
}
