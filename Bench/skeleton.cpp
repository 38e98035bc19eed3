// Whole frames of animated skeletons: N sample characters (Hero, walking, Tools/MakeDemoSkeleton) in a
// 1280 x 720 window, milliseconds per frame: every component's Tick (animation) and the render pass (batching,
// upload, draws, present, finish). The Tick share alone is printed as skeleton/tick. Run from build/bin.
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

#include "Core/World.h"
#include "Graphics/Components/SkeletonAnimComp.h"
#include "Support/FrameBench.h"

using namespace Orvax;

namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// The heroes are ticked in these frames too, but their times are left out of the tick median.
constexpr int kWarmUpFrames = 5;
constexpr int kMeasuredFrames = 31;
constexpr float kFrameSeconds = 1.0f / 60.0f;
const char* kFolder = "Projects/Demo/Content/Skeletons/";

// Medians in milliseconds, taken separately, so the two may come from different frames. The frame
// time includes the tick time.
struct FrameTimes {
    double tickMs, frameMs;
};

std::vector<Graphics::SkeletonAnimComp*> SpawnHeroes(Space* space, int count)
{
    // The fixed seed repeats the same layout and phases in every run of the program, so timings
    // stay comparable.
    std::mt19937 random(1234);
    // x runs from 40 to 1240 and y from 0 to 610, which leaves room for a character 110 pixels
    // tall.
    std::uniform_real_distribution<float> x(40.0f, kWidth - 40.0f), y(0.0f, kHeight - 110.0f), phase(0.0f, 1.0f);
    std::vector<Graphics::SkeletonAnimComp*> heroes;
    for (int i = 0; i < count; ++i) {
        GameObject* object = space->SpawnObject("Hero");
        // Braces evaluate left to right, so x is drawn before y; parentheses would leave that
        // order open.
        object->SetPosition({x(random), y(random), 0.0f});
        object->SetScale({500.0f, 500.0f, 1.0f});  // 110 pixels tall
        auto* hero = new Graphics::SkeletonAnimComp();
        hero->jsonPath = std::string(kFolder) + "Hero.json";
        hero->atlasPath = std::string(kFolder) + "Hero.atlas";
        hero->currentSkin = i % 2 ? "red" : "blue";
        hero->debugRender = false;
        object->AddComp(hero);
        // Started by hand, because the measuring loop calls Tick directly and runs no BeginPlay
        // pass.
        hero->BeginPlay();
        // A random phase spreads the heroes over the animation, so they don't all hold one pose.
        hero->SetAnimTime(phase(random), 0);
        // The pointers are for use only until MeasureFrames clears the level.
        heroes.push_back(hero);
    }
    return heroes;
}

FrameTimes MeasureFrames(int count)
{
    World& world = World::GetInstance();
    world.ClearLevel(true);
    Space* space = world.SpawnSpace("Skeletons");
    OrvaxBench::SpawnPixelCamera(space, kWidth)->SetPosition({kWidth / 2.0f, kHeight / 2.0f, 0.0f});
    const std::vector<Graphics::SkeletonAnimComp*> heroes = SpawnHeroes(space, count);
    // One hero stands for all, since they share the same two files.
    if (heroes.empty() || heroes.front()->GetSkeleton() == nullptr) {
        std::fprintf(stderr, "skeleton: the sample character did not load (run from the build's bin folder)\n");
        std::exit(1);
    }

    std::vector<double> ticks;
    int frame = 0;
    // The tick timer is nested in the frame timer, so rendering is counted only in the outer
    // figure.
    const double frameMs = OrvaxBench::MedianFrameMs(kWarmUpFrames, kMeasuredFrames, [&] {
        const double tickMs = OrvaxBench::Milliseconds([&] {
            for (Graphics::SkeletonAnimComp* hero : heroes)
                hero->Tick(kFrameSeconds);
        });
        // The counter goes up after the comparison: frames 0 to 4 are dropped and frame 5 is the
        // first kept.
        if (frame++ >= kWarmUpFrames)
            ticks.push_back(tickMs);
        OrvaxBench::RenderAndPresent();
    });
    Graphics::Pipeline::GetInstance().ClearLayers();
    world.ClearLevel(true);
    return {OrvaxBench::Median(ticks), frameMs};
}

}  // namespace

int main()
{
    OrvaxBench::StartEngineInWindow(kWidth, kHeight);

    for (int count : {100, 1000}) {
        const FrameTimes times = MeasureFrames(count);
        OrvaxBench::Report("skeleton/frame", count, times.frameMs, "ms");
        OrvaxBench::Report("skeleton/tick", count, times.tickMs, "ms");
        // Shows the figures for 100 heroes while the 1000 are still running, even through a pipe.
        std::fflush(stdout);
    }
    return 0;
}
