// The skeleton runtime's per-frame work on the sample character (Hero, from Tools/MakeDemoSkeleton):
// animation state update + apply + world transforms, microseconds per skeleton per frame (median of runs).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

#include "Skeleton/Spine.h"

// Times only the pose calculation, with no window or drawing. The skeletons share one SkeletonData
// and one mix table, which are declared first and so outlive them.
int main()
{
    const std::string folder = "Projects/Demo/Content/Skeletons/";
    // No texture loader and no texture creation: only the atlas regions are needed.
    spine::Atlas atlas(folder + "Hero.atlas", nullptr, false);
    spine::SkeletonJson reader(&atlas);
    // The scale is applied while reading, so it must be set before the file is read.
    reader.setScale(0.001f);
    std::unique_ptr<spine::SkeletonData> data(reader.readSkeletonDataFile(folder + "Hero.json"));
    if (!data) {
        std::fprintf(stderr, "skeleton_runtime: %s (run from the build's bin folder)\n", reader.getError().c_str());
        return 1;
    }
    constexpr int kSkeletons = 100, kFrames = 100, kRuns = 21;
    spine::AnimationStateData mixes(data.get());
    // Each state is given a single animation, so no crossfade enters the timing.
    mixes.setDefaultMix(0.2f);
    std::vector<std::unique_ptr<spine::Skeleton>> skeletons;
    std::vector<std::unique_ptr<spine::AnimationState>> states;
    for (int i = 0; i < kSkeletons; ++i) {
        skeletons.push_back(std::make_unique<spine::Skeleton>(data.get()));
        skeletons.back()->setSkin(i % 2 ? "red" : "blue");
        states.push_back(std::make_unique<spine::AnimationState>(&mixes));
        // Every third skeleton idles: 34 of 100, against 66 walking. Looping keeps them moving
        // through all 2100 frames, 35 seconds of animation.
        states.back()->setAnimation(0, i % 3 ? "walk" : "idle", true);
    }
    std::vector<double> perSkeletonFrame;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrames; ++frame)
            for (int i = 0; i < kSkeletons; ++i) {
                skeletons[i]->update(1.0f / 60);
                states[i]->update(1.0f / 60);
                // Apply writes the local bone pose for the time just advanced, and the world
                // transforms are computed from it. Another order would use an older pose.
                states[i]->apply(*skeletons[i]);
                skeletons[i]->updateWorldTransform();
            }
        const auto end = std::chrono::steady_clock::now();
        // Divides by 10,000 skeleton frames: a run of 25 ms gives 2.5 us.
        perSkeletonFrame.push_back(std::chrono::duration<double, std::micro>(end - start).count() /
                                   (kFrames * kSkeletons));
    }
    // Only the middle element needs its sorted place: index 10 of 21, the exact median because
    // kRuns is odd.
    std::nth_element(perSkeletonFrame.begin(), perSkeletonFrame.begin() + kRuns / 2, perSkeletonFrame.end());
    std::printf("BENCH skeleton/update 1 %.3f us\n", perSkeletonFrame[kRuns / 2]);
    return 0;
}
