// The tick pass over a world of 10,000 objects with 3 components each: nanoseconds per component tick,
// beside a bare loop that calls the same Tick on the same components (the floor of the virtual calls).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "Core/Component.h"
#include "Core/GameObject.h"
#include "Core/Internal/PendingBeginPlay.h"
#include "Core/Runtime/FramePasses.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Support/BenchSupport.h"

using namespace Orvax;

namespace {

constexpr int kObjects = 10000;
constexpr int kComponentsPerObject = 3;
constexpr int kComponents = kObjects * kComponentsPerObject;
constexpr int kRuns = 101;

/// A component that does a little work per tick, so the compiler cannot drop the call.
struct Spinner : Component {
    float angle = 0.0f;
    void Tick(float dt) override { angle += dt * 2.0f; }
};

template <typename Pass>
double MedianNanosecondsPerTick(Pass pass)
{
    std::vector<double> perTick;
    for (int run = 0; run < kRuns; ++run) {
        auto start = std::chrono::steady_clock::now();
        pass();
        auto end = std::chrono::steady_clock::now();
        perTick.push_back(std::chrono::duration<double, std::nano>(end - start).count() / kComponents);
    }
    return OrvaxBench::Median(perTick);
}

}  // namespace

int main()
{
    Space* space = World::GetInstance().SpawnSpace("Bench");
    std::vector<Component*> flat;
    for (int i = 0; i < kObjects; ++i) {
        GameObject* obj = space->SpawnObject("obj");
        for (int c = 0; c < kComponentsPerObject; ++c) {
            auto* spinner = new Spinner();
            obj->AddComp(spinner);
            flat.push_back(spinner);
        }
    }
    RunBeginPlayPass();

    const float dt = 1.0f / 60.0f;
    double engine = MedianNanosecondsPerTick([dt] { RunTickPass(dt); });
    double bare = MedianNanosecondsPerTick([&flat, dt] {
        for (Component* c : flat)
            if (c->IsTicking())
                c->Tick(dt);
    });
    OrvaxBench::Report("tick/component-tick", kComponents, engine, "ns", 2);
    OrvaxBench::Report("tick/component-tick/peer-ratio", kComponents, engine / bare, "x", 2);
    return 0;
}
