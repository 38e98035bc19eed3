/*
 * Plays animations on numbered tracks and cross-fades between them. A caller alternates update(),
 * which advances track times, starts queued entries and retires finished mixes, with apply(),
 * which poses the skeleton track by track from index 0 up. Entries on a track form two linked
 * chains: mNext leads to those waiting to play, mMixingFrom to those fading out beneath the
 * current one. Start and end notices go through a queue that is drained once the track lists are
 * consistent, and ended entries return to a free list at that point. Each start or end also flags
 * the per-timeline mix modes for recomputation at the next apply().
 */
#include "Skeleton/AnimationState.h"

#include <algorithm>
#include <limits>

#include "Skeleton/Skeleton.h"
#include "Skeleton/SkeletonData.h"

namespace spine {

using namespace MathUtil;

// ------------------------------------------------------------------------------- AnimationStateData

bool AnimationStateData::setMix(const String& fromName, const String& toName, float duration)
{
    // Fails with false when there is no skeleton data or either name is unknown; nothing is stored
    // in that case.
    Animation* from = mSkeletonData ? mSkeletonData->findAnimation(fromName) : nullptr;
    Animation* to = mSkeletonData ? mSkeletonData->findAnimation(toName) : nullptr;
    if (!from || !to)
        return false;
    setMix(from, to, duration);
    return true;
}

void AnimationStateData::setMix(Animation* from, Animation* to, float duration)
{
    if (!from || !to)
        return;
    // The key is the ordered pair, so a mix from walk to run says nothing about run to walk.
    // Setting the same pair again replaces its duration.
    mMixes[{from, to}] = duration;
}

float AnimationStateData::getMix(Animation* from, Animation* to) const
{
    // Uses find rather than operator[], so a lookup adds no entry. A pair stored with 0 gives 0,
    // an instant switch, and does not fall back to the default.
    auto it = mMixes.find({from, to});
    return it == mMixes.end() ? mDefaultMix : it->second;
}

// --------------------------------------------------------------------------------------- TrackEntry

float TrackEntry::getAnimationTime() const
{
    // Looping wraps the track time into the animation's range: with start 1, end 3 and track time
    // 5, fmod(5, 2) + 1 gives 2. Without looping the time stops at the end, so the last pose is
    // held.
    if (mLoop) {
        const float duration = mAnimationEnd - mAnimationStart;
        // fmod with a zero divisor yields NaN, which would spread into the pose.
        if (duration == 0)
            return mAnimationStart;
        return std::fmod(mTrackTime, duration) + mAnimationStart;
    }
    return std::min(mTrackTime + mAnimationStart, mAnimationEnd);
}

// Assigning a fresh entry returns every field to its initial value, so nothing from a previous use
// survives when an entry is recycled.
void TrackEntry::reset() { *this = TrackEntry(); }

// --------------------------------------------------------------------------------------- EventQueue

void EventQueue::drain()
{
    // A listener may call back into the state, which drains again. The nested call returns at
    // once, and the outer loop picks up whatever was queued because it rereads the size on each
    // pass.
    if (mDraining)
        return;
    mDraining = true;
    for (size_t i = 0; i < mItems.size(); ++i) {
        // Copied, not referenced: a listener that queues more events can make the vector
        // reallocate.
        const Item item = mItems[i];
        switch (item.type) {
            case EventType_Start:
            case EventType_Interrupt:
            case EventType_Complete:
            case EventType_Event:
                mState.dispatch(item.type, item.entry, item.event);
                break;
            case EventType_End:
                mState.dispatch(EventType_End, item.entry, nullptr);
                // End is followed by Dispose for the same entry, then the entry is recycled.
                // Entries that were queued but did not start get Dispose alone. Listeners must not
                // keep the pointer after Dispose.
                [[fallthrough]];
            case EventType_Dispose:
                mState.dispatch(EventType_Dispose, item.entry, nullptr);
                mState.freeTrackEntry(item.entry);
                break;
        }
    }
    mItems.clear();
    mDraining = false;
}

// ----------------------------------------------------------------------------------- AnimationState

AnimationState::AnimationState(AnimationStateData* data) : mData(data), mQueue(*this), mEmptyAnimation("<empty>", {}, 0)
{}

AnimationState::~AnimationState() = default;

// The entry's own listeners run before the state's. With the queue disabled the notices are
// dropped here, but drain() still recycles the entries.
void AnimationState::dispatch(EventType type, TrackEntry* entry, Event* event)
{
    if (!mQueueEnabled)
        return;
    if (entry->mListenerObject)
        entry->mListenerObject->callback(this, type, entry, event);
    if (entry->mListener)
        entry->mListener(this, type, entry, event);
    if (mListenerObject)
        mListenerObject->callback(this, type, entry, event);
    if (mListener)
        mListener(this, type, entry, event);
}

// Start and End change which entries are playing, so the mix modes from computeHold() become stale
// and apply() must rebuild them. The other event types leave them valid.
void AnimationState::queue(EventType type, TrackEntry* entry, Event* event)
{
    if (type == EventType_Start || type == EventType_End)
        mAnimationsChanged = true;
    mQueue.push(type, entry, event);
}

// Takes a recycled entry if there is one, otherwise grows the pool, which owns the entries;
// tracks, chains and the free list hold plain pointers. `last` is the entry this one will follow
// and decides the default mix duration; without it there is nothing to mix from, so the duration
// is 0.
TrackEntry* AnimationState::newTrackEntry(size_t trackIndex, Animation* animation, bool loop, TrackEntry* last)
{
    TrackEntry* entry;
    if (!mFreeEntries.empty()) {
        entry = mFreeEntries.back();
        mFreeEntries.pop_back();
    } else {
        mEntryPool.push_back(std::make_unique<TrackEntry>());
        entry = mEntryPool.back().get();
    }
    entry->reset();
    entry->mTrackIndex = trackIndex;
    entry->mAnimation = animation;
    entry->mLoop = loop;
    entry->mAnimationEnd = animation->getDuration();
    // Not the animation's length: an entry stays on its track after its animation has finished,
    // until it is replaced, cleared or given an earlier end.
    entry->mTrackEnd = std::numeric_limits<float>::max();
    entry->mMixDuration = last ? mData->getMix(last->mAnimation, animation) : 0;
    return entry;
}

void AnimationState::freeTrackEntry(TrackEntry* entry)
{
    // An entry can be disposed twice in one drain; listing it twice would later hand the same
    // object to two tracks.
    if (std::find(mFreeEntries.begin(), mFreeEntries.end(), entry) != mFreeEntries.end())
        return;
    entry->reset();
    mFreeEntries.push_back(entry);
}

// Returns the current entry, or null for an empty track, growing the list with empty tracks up to
// `index`.
TrackEntry* AnimationState::expandToIndex(size_t index)
{
    if (index < mTracks.size())
        return mTracks[index];
    mTracks.resize(index + 1, nullptr);
    return nullptr;
}

TrackEntry* AnimationState::getCurrent(size_t trackIndex) const
{
    return trackIndex < mTracks.size() ? mTracks[trackIndex] : nullptr;
}

// Drops the followers of an entry. They are only queued for disposal here, so the mNext links
// remain readable while the loop walks them.
void AnimationState::disposeNext(TrackEntry* entry)
{
    for (TrackEntry* next = entry->mNext; next; next = next->mNext)
        queue(EventType_Dispose, next);
    entry->mNext = nullptr;
}

void AnimationState::update(float delta)
{
    delta *= mTimeScale;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        TrackEntry* current = mTracks[i];
        if (!current)
            continue;
        // apply() leaves its times in the mNext... fields and they take effect here. The interval
        // used for events therefore runs from the last applied time, even if update() ran several
        // times in between.
        current->mAnimationLast = current->mNextAnimationLast;
        current->mTrackLast = current->mNextTrackLast;
        float currentDelta = delta * current->mTimeScale;
        if (current->mDelay > 0) {
            current->mDelay -= currentDelta;
            if (current->mDelay > 0)
                continue;
            // Time left over after the delay is still played: a delay of 0.3 with a step of 0.5
            // leaves -0.2, so the entry advances by 0.2.
            currentDelta = -current->mDelay;
            current->mDelay = 0;
        }
        TrackEntry* next = current->mNext;
        if (next) {
            // The queued entry starts once the current one reaches its delay; the overshoot carries over.
            const float nextTime = current->mTrackLast - next->mDelay;
            if (nextTime >= 0) {
                next->mDelay = 0;
                next->mTrackTime +=
                    current->mTimeScale == 0 ? 0 : (nextTime / current->mTimeScale + delta) * next->mTimeScale;
                current->mTrackTime += currentDelta;
                setCurrent(i, next, true);
                // The `continue` below skips updateMixingFrom(), so the mix times along the chain
                // are advanced here instead.
                while (next->mMixingFrom) {
                    next->mMixTime += delta;
                    next = next->mMixingFrom;
                }
                continue;
            }
        } else if (current->mTrackLast >= current->mTrackEnd && !current->mMixingFrom) {
            mTracks[i] = nullptr;
            queue(EventType_End, current);
            disposeNext(current);
            continue;
        }
        if (current->mMixingFrom && updateMixingFrom(current, delta)) {
            // The mix finished: end every entry mixed out.
            TrackEntry* from = current->mMixingFrom;
            current->mMixingFrom = nullptr;
            if (from)
                from->mMixingTo = nullptr;
            while (from) {
                queue(EventType_End, from);
                from = from->mMixingFrom;
            }
        }
        current->mTrackTime += currentDelta;
    }
    mQueue.drain();
}

// Advances the entries fading out beneath `to`, deepest first, and returns true when the whole
// chain has finished; update() then ends whatever is still linked.
bool AnimationState::updateMixingFrom(TrackEntry* to, float delta)
{
    TrackEntry* from = to->mMixingFrom;
    if (!from)
        return true;
    const bool finished = updateMixingFrom(from, delta);
    from->mAnimationLast = from->mNextAnimationLast;
    from->mTrackLast = from->mNextTrackLast;
    // The test for a mix time above 0 lets a zero-length mix be applied once before it is removed,
    // since that application undoes what the outgoing entry keyed.
    if (to->mMixTime > 0 && to->mMixTime >= to->mMixDuration) {
        // Require totalAlpha == 0 so a from entry still contributing (held) is kept one more frame.
        if (from->mTotalAlpha == 0 || to->mMixDuration == 0) {
            // Takes `from` out of the middle of the chain. Older entries still fading now mix
            // straight into `to`, which must inherit the interrupt alpha that scaled them or their
            // weight would jump.
            to->mMixingFrom = from->mMixingFrom;
            if (from->mMixingFrom)
                from->mMixingFrom->mMixingTo = to;
            to->mInterruptAlpha = from->mInterruptAlpha;
            queue(EventType_End, from);
        }
        return finished;
    }
    from->mTrackTime += delta * from->mTimeScale;
    to->mMixTime += delta;
    return false;
}

bool AnimationState::apply(Skeleton& skeleton)
{
    // Rebuilt before any posing, because the loops below read the modes per timeline.
    if (mAnimationsChanged)
        animationsChanged();
    bool applied = false;
    for (size_t i = 0; i < mTracks.size(); ++i) {
        TrackEntry* current = mTracks[i];
        if (!current || current->mDelay > 0)
            continue;
        applied = true;
        // The bottom track uses First whatever its entry's own blend mode is; higher tracks build
        // on the pose left by the tracks below.
        const MixBlend blend = i == 0 ? MixBlend_First : current->mMixBlend;
        float mix = current->mAlpha;
        // Outgoing entries are posed first, then the current one on top with the mix fraction as
        // its weight. Alpha 0.8 at a mix of 0.5 applies it at 0.4.
        if (current->mMixingFrom) {
            mix *= applyMixingFrom(current, skeleton, blend);
        } else if (current->mTrackTime >= current->mTrackEnd && !current->mNext) {
            mix = 0;  // the last application of an ending entry returns the pose to setup
        }
        const float animationLast = current->mAnimationLast, animationTime = current->getAnimationTime();
        Vector<Timeline*>& timelines = current->mAnimation->getTimelines();
        // At full weight on the bottom track, or when adding, the modes and the remembered
        // rotation directions are not needed.
        if ((i == 0 && mix == 1) || blend == MixBlend_Add) {
            for (Timeline* timeline : timelines)
                timeline->apply(skeleton, animationLast, animationTime, &mEvents, mix, blend, MixDirection_In);
        } else {
            const bool firstFrame = current->mTimelinesRotation.empty();
            // Two floats per timeline: the accumulated rotation and the last difference. An empty
            // list marks the first frame, so code that needs a fresh start clears it, as
            // setCurrent() does.
            if (firstFrame)
                current->mTimelinesRotation.assign(timelines.size() * 2, 0.0f);
            for (size_t ii = 0; ii < timelines.size(); ++ii) {
                Timeline* timeline = timelines[ii];
                // The first entry to key a property starts from the setup pose; later ones mix
                // over what has already been applied.
                const MixBlend timelineBlend =
                    ii < current->mTimelineMode.size() && current->mTimelineMode[ii] == Subsequent ? blend
                                                                                                   : MixBlend_Setup;
                if (timeline->getRTTI().isExactly(RotateTimeline::rtti))
                    applyRotateTimeline(*static_cast<RotateTimeline*>(timeline), skeleton, animationTime, mix,
                                        timelineBlend, current->mTimelinesRotation, ii * 2, firstFrame);
                else
                    timeline->apply(skeleton, animationLast, animationTime, &mEvents, mix, timelineBlend,
                                    MixDirection_In);
            }
        }
        // Must precede the two assignments' effect in update(): it compares mTrackLast, still the
        // previous applied time, with the current track time. Clearing mEvents afterwards keeps
        // these events from being credited to the next track.
        queueEvents(current, animationTime);
        mEvents.clear();
        current->mNextAnimationLast = animationTime;
        current->mNextTrackLast = current->mTrackTime;
    }
    mQueue.drain();
    return applied;
}

// Poses the entry fading out beneath `to` and returns how far the mix has come, 0 to 1, for the
// caller to weight `to`. Requires to->mMixingFrom to be set.
float AnimationState::applyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend)
{
    TrackEntry* from = to->mMixingFrom;
    // Older entries go first so that newer ones are mixed over them. The returned fraction is
    // unused because mInterruptAlpha already carries the weight of the interrupted mix.
    if (from->mMixingFrom)
        applyMixingFrom(from, skeleton, blend);

    float mix;
    if (to->mMixDuration == 0) {
        mix = 1;  // a single-frame mix that undoes what the outgoing entry keyed
        if (blend == MixBlend_First)
            blend = MixBlend_Setup;
    } else {
        mix = std::min(1.0f, to->mMixTime / to->mMixDuration);
        if (blend != MixBlend_First)
            blend = from->mMixBlend;
    }

    // Once the mix reaches a threshold, the outgoing entry stops firing events, or stops showing
    // its attachments or draw order. These cannot be blended partway, so they switch at one point.
    Vector<Event*>* events = mix < from->mEventThreshold ? &mEvents : nullptr;
    const bool attachments = mix < from->mAttachmentThreshold, drawOrder = mix < from->mDrawOrderThreshold;
    const float animationLast = from->mAnimationLast, animationTime = from->getAnimationTime();
    Vector<Timeline*>& timelines = from->mAnimation->getTimelines();
    // alphaMix fades out while alphaHold stays constant through the mix. With alpha 1, a mix
    // interrupted at 0.25 and a new mix at 0.5, alphaHold is 0.25 and alphaMix 0.125.
    const float alphaHold = from->mAlpha * to->mInterruptAlpha, alphaMix = alphaHold * (1 - mix);

    if (blend == MixBlend_Add) {
        for (Timeline* timeline : timelines)
            timeline->apply(skeleton, animationLast, animationTime, events, alphaMix, blend, MixDirection_Out);
    } else {
        const bool firstFrame = from->mTimelinesRotation.empty();
        if (firstFrame)
            from->mTimelinesRotation.assign(timelines.size() * 2, 0.0f);
        from->mTotalAlpha = 0;
        for (size_t i = 0; i < timelines.size(); ++i) {
            Timeline* timeline = timelines[i];
            MixDirection direction = MixDirection_Out;
            MixBlend timelineBlend;
            float alpha;
            const int mode = i < from->mTimelineMode.size() ? from->mTimelineMode[i] : First;
            switch (mode) {
                case Subsequent:
                    if (!attachments && timeline->getRTTI().isExactly(AttachmentTimeline::rtti))
                        continue;
                    if (!drawOrder && timeline->getRTTI().isExactly(DrawOrderTimeline::rtti))
                        continue;
                    timelineBlend = blend;
                    alpha = alphaMix;
                    break;
                case First:
                    timelineBlend = MixBlend_Setup;
                    alpha = alphaMix;
                    break;
                // Kept at full weight because the incoming entry keys the same property. If both
                // key a rotation of 10 over a setup of 0, fading at 0.5 would give 5, then 7.5
                // once the incoming one is mixed in; holding gives a steady 10.
                case Hold:
                    timelineBlend = MixBlend_Setup;
                    alpha = alphaHold;
                    break;
                default: {
                    timelineBlend = MixBlend_Setup;
                    // The held value fades with the later entry that does not key the property:
                    // 0.1 seconds into its 0.4 second mix leaves 0.75 of alphaHold. computeHold()
                    // sets this pointer whenever it chooses HoldMix.
                    TrackEntry* holdMix = from->mTimelineHoldMix[i];
                    alpha = alphaHold * std::max(0.0f, holdMix->mMixDuration > 0
                                                           ? 1 - holdMix->mMixTime / holdMix->mMixDuration
                                                           : 0.0f);
                    break;
                }
            }
            // Read by updateMixingFrom() to tell whether this entry still affects the pose.
            from->mTotalAlpha += alpha;
            if (timeline->getRTTI().isExactly(RotateTimeline::rtti)) {
                applyRotateTimeline(*static_cast<RotateTimeline*>(timeline), skeleton, animationTime, alpha,
                                    timelineBlend, from->mTimelinesRotation, i * 2, firstFrame);
            } else {
                if (timelineBlend == MixBlend_Setup) {
                    if (timeline->getRTTI().isExactly(AttachmentTimeline::rtti)) {
                        if (attachments)
                            direction = MixDirection_In;
                    } else if (timeline->getRTTI().isExactly(DrawOrderTimeline::rtti)) {
                        if (drawOrder)
                            direction = MixDirection_In;
                    }
                }
                timeline->apply(skeleton, animationLast, animationTime, events, alpha, timelineBlend, direction);
            }
        }
    }
    // A zero-length mix fires no events for the outgoing entry. mEvents is emptied either way, or
    // apply() would queue them under the incoming entry.
    if (to->mMixDuration > 0)
        queueEvents(from, animationTime);
    mEvents.clear();
    from->mNextAnimationLast = animationTime;
    from->mNextTrackLast = from->mTrackTime;
    return mix;
}

// Mixes a rotation while remembering its direction between frames; otherwise a difference passing
// 180 degrees would make the bone flip to the other side. Slot `i` holds the accumulated rotation
// and `i + 1` the last difference.
void AnimationState::applyRotateTimeline(RotateTimeline& timeline, Skeleton& skeleton, float time, float alpha,
                                         MixBlend blend, Vector<float>& timelinesRotation, size_t i, bool firstFrame)
{
    if (firstFrame)
        timelinesRotation[i] = 0;
    // At full weight the direction does not matter, so the timeline can set the rotation itself.
    if (alpha == 1) {
        timeline.apply(skeleton, 0, time, nullptr, 1, blend, MixDirection_In);
        return;
    }
    Vector<float>& frames = timeline.getFrames();
    if (frames.empty())
        return;
    Bone& bone = *skeleton.getBones()[timeline.getBoneIndex()];
    if (!bone.isActive())
        return;
    float r1, r2;
    // Before the first key, Setup resets the bone, First mixes from the current rotation back
    // towards setup, and the other modes leave the bone alone.
    if (time < frames[0]) {
        switch (blend) {
            case MixBlend_Setup:
                bone.setRotation(bone.getData().getRotation());
                [[fallthrough]];
            default:
                return;
            case MixBlend_First:
                r1 = bone.getRotation();
                r2 = bone.getData().getRotation();
        }
    } else {
        r1 = blend == MixBlend_Setup ? bone.getData().getRotation() : bone.getRotation();
        r2 = bone.getData().getRotation() + timeline.valueAt(time);
    }
    // Mix along the shortest arc found on the first frame, then keep that direction.
    float total;
    const float diff = wrapDegrees(r2 - r1);
    if (diff == 0) {
        total = timelinesRotation[i];
    } else {
        float lastTotal, lastDiff;
        if (firstFrame) {
            lastTotal = 0;
            lastDiff = diff;
        } else {
            lastTotal = timelinesRotation[i];
            lastDiff = timelinesRotation[i + 1];
        }
        const bool current = diff > 0;
        bool dir = lastTotal >= 0;
        // A sign change from a small difference is a real crossing of zero, so the direction
        // follows it. From a large one it is the shortest arc switching sides, and the old
        // direction is kept.
        if (sign(lastDiff) != sign(diff) && std::abs(lastDiff) <= 90) {
            // Crossing zero after a near-full turn belongs to the next turn: with a total of 355
            // and the difference going from -5 to 5, 715 less its remainder 355 is 360, plus 5
            // gives 365.
            if (std::abs(lastTotal) > 180)
                lastTotal += 360 * sign(lastTotal);
            dir = current;
        }
        // Keeps the whole turns of the old total and adds the new difference. If that points the
        // wrong way, a turn is added: from a total of 170, a difference of -175 becomes 185, so
        // the bone carries on instead of swinging back.
        total = diff + lastTotal - std::fmod(lastTotal, 360.0f);
        if (dir != current)
            total += 360 * sign(lastTotal);
        timelinesRotation[i] = total;
    }
    timelinesRotation[i + 1] = diff;
    bone.setRotation(wrapDegrees(r1 + total * alpha));
}

// Queues the events gathered in mEvents, with Complete placed between those before a loop's wrap
// and those after it. With a range of 0 to 1, moving from 0.9 to 1.1 queues an event at 0.95, then
// Complete, then one at 0.05.
void AnimationState::queueEvents(TrackEntry* entry, float animationTime)
{
    const float animationStart = entry->mAnimationStart, animationEnd = entry->mAnimationEnd;
    const float duration = animationEnd - animationStart;
    const float trackLastWrapped = duration != 0 ? std::fmod(entry->mTrackLast, duration) : 0.0f;
    size_t i = 0;
    const size_t n = mEvents.size();
    for (; i < n; ++i) {
        Event* event = mEvents[i];
        if (event->getTime() < trackLastWrapped)
            break;
        if (event->getTime() > animationEnd)
            continue;  // outside the animation's start and end
        queue(EventType_Event, entry, event);
    }
    bool complete;
    // When looping, a wrapped time lower than the previous one means the end was passed. Otherwise
    // the second condition makes Complete fire on reaching the end and not on later frames that
    // hold there.
    if (entry->mLoop)
        complete = duration == 0 || trackLastWrapped > std::fmod(entry->mTrackTime, duration);
    else
        complete = animationTime >= animationEnd && entry->mAnimationLast < animationEnd;
    if (complete)
        queue(EventType_Complete, entry);
    for (; i < n; ++i) {
        Event* event = mEvents[i];
        if (event->getTime() < animationStart)
            continue;
        queue(EventType_Event, entry, event);
    }
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, const String& animationName, bool loop)
{
    Animation* animation =
        mData && mData->getSkeletonData() ? mData->getSkeletonData()->findAnimation(animationName) : nullptr;
    return animation ? setAnimation(trackIndex, animation, loop) : nullptr;
}

TrackEntry* AnimationState::setAnimation(size_t trackIndex, Animation* animation, bool loop)
{
    if (!animation)
        return nullptr;
    bool interrupt = true;
    TrackEntry* current = expandToIndex(trackIndex);
    if (current) {
        // -1 marks an entry that apply() has not posed. It has nothing to fade out, so the new
        // entry mixes from whatever this one was mixing from. `current` is still readable after
        // its End is queued, because drain() does the recycling.
        if (current->mNextTrackLast == -1) {
            // Never applied: replace it without mixing from it.
            mTracks[trackIndex] = current->mMixingFrom;
            queue(EventType_Interrupt, current);
            queue(EventType_End, current);
            disposeNext(current);
            current = current->mMixingFrom;
            // The older entry was already interrupted by the one being dropped, so setCurrent()
            // must not report it again.
            interrupt = false;
        } else {
            disposeNext(current);
        }
    }
    TrackEntry* entry = newTrackEntry(trackIndex, animation, loop, current);
    setCurrent(trackIndex, entry, interrupt);
    mQueue.drain();
    return entry;
}

TrackEntry* AnimationState::addAnimation(size_t trackIndex, const String& animationName, bool loop, float delay)
{
    Animation* animation =
        mData && mData->getSkeletonData() ? mData->getSkeletonData()->findAnimation(animationName) : nullptr;
    return animation ? addAnimation(trackIndex, animation, loop, delay) : nullptr;
}

TrackEntry* AnimationState::addAnimation(size_t trackIndex, Animation* animation, bool loop, float delay)
{
    if (!animation)
        return nullptr;
    TrackEntry* last = expandToIndex(trackIndex);
    if (last)
        while (last->mNext)
            last = last->mNext;
    TrackEntry* entry = newTrackEntry(trackIndex, animation, loop, last);
    // On an empty track the entry becomes current at once, and the delay stored below is counted
    // down by update().
    if (!last) {
        setCurrent(trackIndex, entry, true);
        mQueue.drain();
    } else {
        last->mNext = entry;
        // Zero or a negative delay is relative to the end of the previous entry, less the mix, so
        // that the mix finishes as that animation ends. A loop of 2 seconds at track time 5 ends
        // next at 2 * (1 + 2) = 6; with a mix of 0.2 the delay becomes 5.8.
        if (delay <= 0) {
            const float duration = last->mAnimationEnd - last->mAnimationStart;
            if (duration != 0) {
                if (last->mLoop)
                    delay += duration * (1 + std::floor(last->mTrackTime / duration));
                else
                    delay += std::max(duration, last->mTrackTime);
                delay -= mData->getMix(last->mAnimation, animation);
            } else {
                // An animation of zero length has no end to wait for, so the entry follows from
                // the present track time.
                delay = last->mTrackTime;
            }
        }
    }
    entry->mDelay = delay;
    return entry;
}

// Fades the track out: the empty animation keys nothing, so the previous entry mixes back towards
// setup or the tracks below. The track end equals the mix duration, which lets update() free the
// track after the fade.
TrackEntry* AnimationState::setEmptyAnimation(size_t trackIndex, float mixDuration)
{
    TrackEntry* entry = setAnimation(trackIndex, &mEmptyAnimation, false);
    entry->mMixDuration = mixDuration;
    entry->mTrackEnd = mixDuration;
    return entry;
}

TrackEntry* AnimationState::addEmptyAnimation(size_t trackIndex, float mixDuration, float delay)
{
    if (delay <= 0)
        delay -= mixDuration;
    TrackEntry* entry = addAnimation(trackIndex, &mEmptyAnimation, false, delay);
    // Replaces the duration that newTrackEntry() looked up for this pair.
    entry->mMixDuration = mixDuration;
    entry->mTrackEnd = mixDuration;
    return entry;
}

void AnimationState::setEmptyAnimations(float mixDuration)
{
    for (size_t i = 0; i < mTracks.size(); ++i)
        if (mTracks[i])
            setEmptyAnimation(i, mixDuration);
    mQueue.drain();
}

void AnimationState::clearTracks()
{
    for (size_t i = 0; i < mTracks.size(); ++i)
        clearTrack(i);
    mTracks.clear();
    mQueue.drain();
}

// Removes the track's entries without touching the skeleton, which keeps its last pose;
// setEmptyAnimation() is the way to fade out instead.
void AnimationState::clearTrack(size_t trackIndex)
{
    if (trackIndex >= mTracks.size())
        return;
    TrackEntry* current = mTracks[trackIndex];
    if (!current)
        return;
    queue(EventType_End, current);
    disposeNext(current);
    TrackEntry* entry = current;
    // Entries still fading out get their own End and are unlinked as the walk goes down the chain.
    while (TrackEntry* from = entry->mMixingFrom) {
        queue(EventType_End, from);
        entry->mMixingFrom = nullptr;
        entry->mMixingTo = nullptr;
        entry = from;
    }
    mTracks[current->mTrackIndex] = nullptr;
    mQueue.drain();
}

void AnimationState::setCurrent(size_t index, TrackEntry* current, bool interrupt)
{
    TrackEntry* from = expandToIndex(index);
    mTracks[index] = current;
    if (from) {
        if (interrupt)
            queue(EventType_Interrupt, from);
        current->mMixingFrom = from;
        from->mMixingTo = current;
        current->mMixTime = 0;
        // Keep how far an interrupted mix had got.
        if (from->mMixingFrom && from->mMixDuration > 0)
            current->mInterruptAlpha *= std::min(1.0f, from->mMixTime / from->mMixDuration);
        // Makes the outgoing entry choose its rotation directions afresh, as it now mixes against
        // different poses.
        from->mTimelinesRotation.clear();
    }
    queue(EventType_Start, current);
}

// Visits tracks from the bottom up and, within each, entries from the oldest fading one to the
// current one. This is the order in which apply() poses them, so the first to claim a property in
// mPropertyIds is the first applied.
void AnimationState::animationsChanged()
{
    mAnimationsChanged = false;
    mPropertyIds.clear();
    for (TrackEntry* entry : mTracks) {
        if (!entry)
            continue;
        while (entry->mMixingFrom)
            entry = entry->mMixingFrom;
        do {
            // An additive entry that is fading out claims no properties, so it cannot make others
            // treat it as their base.
            if (!entry->mMixingTo || entry->mMixBlend != MixBlend_Add)
                computeHold(entry);
            entry = entry->mMixingTo;
        } while (entry);
    }
}

// Chooses a mode for each timeline: Subsequent if the property is already claimed, First if it
// should fade to setup, Hold or HoldMix if the incoming entry keys it too. Must run in posing
// order, since it depends on the claims made before it.
void AnimationState::computeHold(TrackEntry* entry)
{
    TrackEntry* to = entry->mMixingTo;
    Vector<Timeline*>& timelines = entry->mAnimation->getTimelines();
    entry->mTimelineMode.assign(timelines.size(), Subsequent);
    entry->mTimelineHoldMix.assign(timelines.size(), nullptr);
    // The incoming entry asks for the previous one to stay at full weight. Its properties are
    // still claimed so that later entries mix over them.
    if (to && to->mHoldPrevious) {
        for (size_t i = 0; i < timelines.size(); ++i) {
            mPropertyIds.insert(timelines[i]->getPropertyId());
            entry->mTimelineMode[i] = Hold;
        }
        return;
    }
    for (size_t i = 0; i < timelines.size(); ++i) {
        Timeline* timeline = timelines[i];
        const std::int64_t id = timeline->getPropertyId();
        if (!mPropertyIds.insert(id).second) {
            entry->mTimelineMode[i] = Subsequent;
            continue;
        }
        // Nothing takes over the property, or its keys are discrete and cannot be blended, so
        // holding would serve no purpose.
        if (!to || timeline->getRTTI().isExactly(AttachmentTimeline::rtti) ||
            timeline->getRTTI().isExactly(DrawOrderTimeline::rtti) ||
            timeline->getRTTI().isExactly(EventTimeline::rtti) || !to->mAnimation->hasTimeline(id)) {
            entry->mTimelineMode[i] = First;
            continue;
        }
        entry->mTimelineMode[i] = Hold;
        // Looks past `to` for the first later entry that does not key the property, since that is
        // where the held value has to fade. If there is none, or its mix has no duration, plain
        // Hold remains.
        for (TrackEntry* next = to->mMixingTo; next; next = next->mMixingTo) {
            if (next->mAnimation->hasTimeline(id))
                continue;
            if (next->mMixDuration > 0) {
                entry->mTimelineMode[i] = HoldMix;
                entry->mTimelineHoldMix[i] = next;
            }
            break;
        }
    }
}

}  // namespace spine
