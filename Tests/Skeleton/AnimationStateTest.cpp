// AnimationState mixing, tracks, timing and callbacks.
#include <gtest/gtest.h>

#include "SkeletonTestSupport.h"

using namespace spine;
using SkeletonTest::Load;

namespace {
// The rotate keys add to b's setup rotation of 10, so "zero" poses it at 10 and "hundred" at 110;
// the expected angles below all lie between those two. Both event keys override the default int 7,
// with 0 and 9, so the log can tell them apart.
const char* kRig = R"({"bones":[{"name":"root"},{"name":"b","parent":"root","rotation":10}],
  "events":{"tick":{"int":7}},
  "animations":{
   "zero":{"bones":{"b":{"rotate":[{"time":0,"angle":0}]}}},
   "hundred":{"bones":{"b":{"rotate":[{"time":0,"angle":100}]}}},
   "loop":{"bones":{"b":{"rotate":[{"time":0,"angle":0},{"time":1,"angle":0}]}},
           "events":[{"time":0,"name":"tick","int":0},{"time":0.9,"name":"tick","int":9}]}}})";

struct Recorder : AnimationStateListenerObject {
    std::vector<std::string> log;
    void callback(AnimationState*, EventType type, TrackEntry* entry, Event* event) override
    {
        // Indexed by the EventType value, so the order must match that enum.
        static const char* const names[] = {"start", "interrupt", "end", "complete", "dispose", "event"};
        std::string line = std::string(names[type]) + " " + entry->getAnimation()->getName();
        if (event)
            line += " " + std::to_string(event->getIntValue());
        log.push_back(line);
    }
    // Compares whole lines: "event loop 0" doesn't count "event loop 9".
    int count(const std::string& line) const { return static_cast<int>(std::count(log.begin(), log.end(), line)); }
};

// Declaration order matters: each later member is built on a pointer to an earlier one, and
// destruction runs in reverse.
struct Rig {
    std::unique_ptr<SkeletonData> data = Load(kRig);
    Skeleton skeleton{data.get()};
    AnimationStateData mixes{data.get()};
    AnimationState state{&mixes};
    // Advances time before posing, so step(0) applies the current state without moving it.
    float step(float dt)
    {
        state.update(dt);
        state.apply(skeleton);
        skeleton.updateWorldTransform();
        return skeleton.findBone("b")->getRotation();
    }
};
}  // namespace

TEST(SkeletonAnimationState, CrossfadeAtQuarterSteps)
{
    Rig rig;
    ASSERT_TRUE(rig.data);
    rig.mixes.setMix("zero", "hundred", 0.5f);
    EXPECT_FLOAT_EQ(rig.mixes.getMix(rig.data->findAnimation("zero"), rig.data->findAnimation("hundred")), 0.5f);
    EXPECT_FLOAT_EQ(rig.mixes.getMix(rig.data->findAnimation("hundred"), rig.data->findAnimation("zero")), 0.0f);
    rig.state.setAnimation(0, "zero", true);
    // Applying "zero" once matters: an entry that was never applied is discarded by the next
    // setAnimation, not mixed from.
    EXPECT_NEAR(rig.step(0), 10, 1e-4f);
    rig.state.setAnimation(0, "hundred", true);
    // Each step adds 0.125 / 0.5 = 0.25 of the mix: 10 + 100 * 0.25 = 35, and so on.
    const float expected[] = {35, 60, 85, 110};  // 60 is the crossfade at half its mix duration
    for (float value : expected)
        EXPECT_NEAR(rig.step(0.125f), value, 1e-3f);
    // The fourth step completes the mix, but the outgoing entry is unlinked only by the following
    // update.
    EXPECT_NEAR(rig.step(0.125f), 110, 1e-3f);
    EXPECT_EQ(rig.state.getCurrent(0)->getMixingFrom(), nullptr);
}

TEST(SkeletonAnimationState, TrackAlphaLayersAndEmptyAnimation)
{
    Rig rig;
    rig.state.setAnimation(0, "zero", true);
    TrackEntry* top = rig.state.setAnimation(1, "hundred", true);
    top->setAlpha(0.25f);
    // Track 1 blends over the result of track 0: 10 + (110 - 10) * 0.25 = 35.
    EXPECT_NEAR(rig.step(0), 35, 1e-3f);

    Rig out;
    out.state.setAnimation(0, "hundred", true);
    EXPECT_NEAR(out.step(0), 110, 1e-3f);
    out.state.setEmptyAnimation(0, 0.4f);
    // The empty animation has no keys of its own, so b falls back to its setup rotation, a quarter
    // of the 100 degrees per 0.1 s.
    const float expected[] = {85, 60, 35, 10};
    for (float value : expected)
        EXPECT_NEAR(out.step(0.1f), value, 1e-3f);
}

TEST(SkeletonAnimationState, TimesAndQueueDelay)
{
    Rig rig;
    TrackEntry* entry = rig.state.setAnimation(0, "loop", true);
    entry->setTrackTime(2.3f);
    EXPECT_NEAR(entry->getAnimationTime(), 0.3f, 1e-5f);
    EXPECT_FLOAT_EQ(entry->getAnimationStart(), 0);
    EXPECT_FLOAT_EQ(entry->getAnimationEnd(), 1);
    entry->setLoop(false);
    // Without looping, the track time of 2.3 is clamped to the animation's end.
    EXPECT_FLOAT_EQ(entry->getAnimationTime(), 1);
    entry->setLoop(true);
    entry->setTrackTime(0.3f);
    rig.mixes.setMix("loop", "zero", 0.5f);
    TrackEntry* queued = rig.state.addAnimation(0, "zero", false, 0);
    // A delay of 0 means the end of the current loop less the mix: 1 - 0.5. It is worked out on
    // queueing, so the mix and track time must be set first.
    EXPECT_NEAR(queued->getDelay(), 0.5f, 1e-5f);
    EXPECT_EQ(rig.state.getCurrent(5), nullptr);
    EXPECT_EQ(rig.state.setAnimation(0, "no such animation", true), nullptr);
}

TEST(SkeletonAnimationState, EventsFireOncePerLoopAcrossTheBoundary)
{
    Rig rig;
    Recorder recorder;
    rig.state.setListener(&recorder);
    rig.state.setAnimation(0, "loop", true);
    EXPECT_EQ(recorder.count("start loop"), 1);
    // 0.3 s steps: 0, 0.3, ..., 2.4 wrap across 1.0 and 2.0 between keys.
    rig.step(0);
    for (int i = 0; i < 8; ++i)
        rig.step(0.3f);
    EXPECT_EQ(recorder.count("event loop 0"), 3);  // t = 0, 1, 2
    EXPECT_EQ(recorder.count("event loop 9"), 2);  // t = 0.9, 1.9
    EXPECT_EQ(recorder.count("complete loop"), 2);
    // The 0.9 event of the first loop comes before that loop's completion, the 0 event after it.
    const auto first9 = std::find(recorder.log.begin(), recorder.log.end(), "event loop 9");
    const auto firstComplete = std::find(recorder.log.begin(), recorder.log.end(), "complete loop");
    EXPECT_LT(first9, firstComplete);
    // The iterator stays in range because the 0 event of the new loop is logged after the
    // completion.
    EXPECT_EQ(*(firstComplete + 1), "event loop 0");

    rig.state.setAnimation(0, "zero", false);
    EXPECT_EQ(recorder.count("interrupt loop"), 1);
    rig.step(0.1f);  // a zero-length mix still applies the outgoing entry for one frame
    EXPECT_EQ(recorder.count("end loop"), 0);
    // The first step raised the mix time from 0 to 0.1; this update finds it above 0 and past the
    // zero duration, so the old entry ends and is disposed.
    rig.step(0.1f);
    EXPECT_EQ(recorder.count("end loop"), 1);
    EXPECT_EQ(recorder.count("dispose loop"), 1);
}
