// Particles: N living particles of one emitter in a 1280 x 720 window, milliseconds per frame (tick, render,
// present, finish), drawn in one batched draw and, in the same run, with one draw per particle. "particles"
// uses the default 8 x 8 pixel particles, whose overlapping fill a software renderer pays alike on both
// paths; "particles/sparks-2px" uses 2 x 2 pixel sparks, so that it measures the cost of submitting draws.
#include <cstdio>
#include <string>

#include "Core/World.h"
#include "Graphics/Components/ParticleEmitter.h"
#include "Support/FrameBench.h"

using namespace Orvax;
using Graphics::ParticleEmitter;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

double MedianFrameMs(ParticleEmitter& emitter, int warmUp, int measured)
{
    return OrvaxBench::MedianFrameMs(warmUp, measured, [&emitter] {
        emitter.Tick(kDt);
        OrvaxBench::RenderAndPresent();
    });
}

ParticleEmitter* FullEmitter(int count, float size)
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    Space* space = world.SpawnSpace("Particles");
    OrvaxBench::SpawnPixelCamera(space, kWidth);
    GameObject* source = space->SpawnObject("Emitter");
    auto* emitter = new ParticleEmitter();
    source->AddComp(emitter);
    // Lives far longer than the run: every particle stays alive, so all N are drawn each frame.
    emitter->SetLife(1000.0f, 2000.0f);
    emitter->SetParticleCount(count);
    emitter->SetSpawnRate(count);
    emitter->Tick(0.5f);
    emitter->SetSpawnRate(50);
    emitter->SetParticleSize(size);
    return emitter;
}

}  // namespace

int main()
{
    OrvaxBench::StartEngineInWindow(kWidth, kHeight);

    struct Run {
        const char* name;
        float size;  // world units, one per pixel here
    };
    for (const Run& run : {Run{"particles", ParticleEmitter::kDefaultParticleSize}, Run{"particles/sparks-2px", 2.0f}})
        for (int count : {5000, 50000, 100000}) {
            ParticleEmitter* emitter = FullEmitter(count, run.size);
            const double batched = MedianFrameMs(*emitter, 3, 21);
            emitter->SetDrawPath(ParticleEmitter::DrawPath::PerParticle);
            const double perDraw = MedianFrameMs(*emitter, 1, count > 10000 ? 3 : 7);
            const std::string name = run.name;
            OrvaxBench::Report(name.c_str(), count, batched, "ms");
            OrvaxBench::Report((name + "/per-draw").c_str(), count, perDraw, "ms");
            OrvaxBench::Report((name + "/speedup").c_str(), count, perDraw / batched, "x");
            std::fflush(stdout);
        }
    Graphics::Pipeline::GetInstance().ClearLayers();
    World::GetInstance().ClearLevel(true);
    return 0;
}
