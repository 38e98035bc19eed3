// Whole frames of animated skeletons: N sample characters (Hero, walking, Tools/MakeDemoSkeleton) in a
// 1280 x 720 window, milliseconds per frame: every component's Tick (animation) and the render pass (batching,
// upload, draws, present, finish). The Tick share alone is printed as skeleton/tick. Run from build/bin.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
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
#include "Graphics/Components/SkeletonAnimComp.h"
#include "Graphics/CoreGraphics.h"
#include "Graphics/Pipeline.h"
#include "Platform/Window.h"

using namespace Orvax;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr int kWarmUpFrames = 5;
constexpr int kMeasuredFrames = 31;
constexpr float kFrameSeconds = 1.0f / 60.0f;
const char* kFolder = "Projects/Demo/Content/Skeletons/";

struct FrameTimes {
    double tickMs, frameMs;
};

double Median(std::vector<double> values)
{
    std::nth_element(values.begin(), values.begin() + static_cast<long>(values.size() / 2), values.end());
    return values[values.size() / 2];
}

std::vector<Graphics::SkeletonAnimComp*> SpawnHeroes(Space* space, int count)
{
    std::mt19937 random(1234);
    std::uniform_real_distribution<float> x(40.0f, kWidth - 40.0f), y(0.0f, kHeight - 110.0f), phase(0.0f, 1.0f);
    std::vector<Graphics::SkeletonAnimComp*> heroes;
    for (int i = 0; i < count; ++i) {
        GameObject* object = space->SpawnObject("Hero");
        object->SetPosition({x(random), y(random), 0.0f});
        object->SetScale({500.0f, 500.0f, 1.0f});  // 110 pixels tall
        auto* hero = new Graphics::SkeletonAnimComp();
        hero->jsonPath = std::string(kFolder) + "Hero.json";
        hero->atlasPath = std::string(kFolder) + "Hero.atlas";
        hero->currentSkin = i % 2 ? "red" : "blue";
        hero->debugRender = false;
        object->AddComp(hero);
        hero->BeginPlay();
        hero->SetAnimTime(phase(random), 0);
        heroes.push_back(hero);
    }
    return heroes;
}

FrameTimes MeasureFrames(int count)
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    Space* space = world.SpawnSpace("Skeletons");
    GameObject* eye = space->SpawnObject("Camera");
    eye->SetPosition({kWidth / 2.0f, kHeight / 2.0f, 0.0f});
    auto* camera = new Graphics::Camera();
    camera->SetZoom(kWidth / 16.0f);  // one world unit per pixel
    eye->AddComp(camera);
    GameMode::GetInstance().SetCamera(camera);
    const std::vector<Graphics::SkeletonAnimComp*> heroes = SpawnHeroes(space, count);
    if (heroes.empty() || heroes.front()->GetSkeleton() == nullptr) {
        std::fprintf(stderr, "skeleton: the sample character did not load (run from the build's bin folder)\n");
        std::exit(1);
    }

    std::vector<double> ticks, frames;
    for (int frame = 0; frame < kWarmUpFrames + kMeasuredFrames; ++frame) {
        const auto start = std::chrono::steady_clock::now();
        for (Graphics::SkeletonAnimComp* hero : heroes)
            hero->Tick(kFrameSeconds);
        const auto ticked = std::chrono::steady_clock::now();
        Graphics::Pipeline::GetInstance().Render(0);
        Graphics::CoreGraphics::GetInstance().Present();
        glFinish();
        const auto end = std::chrono::steady_clock::now();
        if (frame < kWarmUpFrames)
            continue;
        ticks.push_back(std::chrono::duration<double, std::milli>(ticked - start).count());
        frames.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    Graphics::Pipeline::GetInstance().ClearLayers();
    world.ClearLevel(true);
    return {Median(ticks), Median(frames)};
}

}  // namespace

int main()
{
    ResourceManager& resources = ResourceManager::GetInstance();
    Assets::Importers::RegisterEngineImporters(resources);
    resources.Initialize();
    Graphics::Pipeline::GetInstance();
    // Without a window manager the resize lands later; the GL drawable follows at a buffer swap.
    Platform::Window::Window::GetInstance().SetSize({kWidth, kHeight});
    Graphics::CoreGraphics::GetInstance().Present();
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    Platform::Window::Window::GetInstance().Update();

    for (int count : {100, 1000}) {
        const FrameTimes times = MeasureFrames(count);
        std::printf("BENCH skeleton/frame %d %.3f ms\n", count, times.frameMs);
        std::printf("BENCH skeleton/tick %d %.3f ms\n", count, times.tickMs);
        std::fflush(stdout);
    }
    return 0;
}
