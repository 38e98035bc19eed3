// Particles: N living particles of one emitter in a 1280 x 720 window, milliseconds per frame (tick, render,
// present, finish), drawn in one batched draw and, in the same run, with one draw per particle. "particles"
// uses the default 8 x 8 pixel particles, whose overlapping fill a software renderer pays alike on both
// paths; "particles/sparks-2px" uses 2 x 2 pixel sparks, so that it measures the cost of submitting draws.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include <GL/glew.h>

#include "Assets/ResourceManager.h"
#include "Core/GameMode.h"
#include "Core/GameObject.h"
#include "Core/Runtime/EngineImporters.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Graphics/Components/Camera.h"
#include "Graphics/Components/ParticleEmitter.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Platform/Window.h"

using namespace Orvax;
using Graphics::ParticleEmitter;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr float kDt = 1.0f / 60.0f;

double MedianFrameMs(ParticleEmitter& emitter, int warmUp, int measured)
{
    std::vector<double> times;
    for (int frame = 0; frame < warmUp + measured; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        emitter.Tick(kDt);
        Graphics::Pipeline::GetInstance().Render(0);
        Graphics::CoreGraphics::GetInstance().Present();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        if (frame >= warmUp)
            times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + static_cast<long>(times.size() / 2), times.end());
    return times[times.size() / 2];
}

ParticleEmitter* FullEmitter(int count, float size)
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    Space* space = world.SpawnSpace("Particles");
    GameObject* eye = space->SpawnObject("Camera");
    auto* camera = new Graphics::Camera();
    camera->SetZoom(kWidth / 16.0f);  // one world unit per pixel
    eye->AddComp(camera);
    GameMode::GetInstance().SetCamera(camera);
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
    ResourceManager& resources = ResourceManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Graphics::Pipeline::GetInstance();
    Platform::Window::Window::GetInstance().SetSize({kWidth, kHeight});
    Graphics::CoreGraphics::GetInstance().Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Platform::Window::Window::GetInstance().Update();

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
            std::printf("BENCH %s %d %.3f ms\n", run.name, count, batched);
            std::printf("BENCH %s/per-draw %d %.3f ms\n", run.name, count, perDraw);
            std::printf("BENCH %s/speedup %d %.3f x\n", run.name, count, perDraw / batched);
            std::fflush(stdout);
        }
    Graphics::Pipeline::GetInstance().ClearLayers();
    World::GetInstance().ClearLevel(true);
    return 0;
}
