// Skeleton JSON against the sample hero's atlas, then posed and animated the way the skeleton component
// does it, so data that reads but makes no sense is exercised too.
#include <memory>

#include "FuzzSupport.h"
#include "Skeleton/AnimationState.h"
#include "Skeleton/Atlas.h"
#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonData.h"
#include "Skeleton/SkeletonJson.h"

namespace {

std::unique_ptr<spine::Atlas> heroAtlas;

void Animate(spine::SkeletonData* data)
{
    spine::Skeleton skeleton(data);
    spine::AnimationStateData mixes(data);
    mixes.setDefaultMix(0.2f);
    spine::AnimationState state(&mixes);
    skeleton.setToSetupPose();
    skeleton.updateWorldTransform();
    for (spine::Animation* animation : data->getAnimations()) {
        state.setAnimation(0, animation, true);
        for (int step = 0; step < 3; ++step) {
            state.update(0.25f);
            state.apply(skeleton);
            skeleton.updateWorldTransform();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OrvaxFuzz::StartEngine(OrvaxFuzz::Needs::Files);
    heroAtlas = std::make_unique<spine::Atlas>("Skeletons/Hero.atlas", nullptr, false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    spine::SkeletonJson reader(heroAtlas.get());
    std::unique_ptr<spine::SkeletonData> skeleton(reader.readSkeletonData(reinterpret_cast<const char*>(data), size));
    if (skeleton)
        Animate(skeleton.get());
    return 0;
}
