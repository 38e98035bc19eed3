// Skeleton runtime: the track mixer. Per frame: update(dt), apply(skeleton), then the
// skeleton's updateWorldTransform(). Callbacks run from update/apply/setAnimation, after the state changes.
#pragma once

#include <functional>
#include <map>
#include <memory>

#include "Skeleton/Animation.h"

namespace spine {

class AnimationState;
class SkeletonData;
class TrackEntry;

enum EventType {
    EventType_Start = 0,
    EventType_Interrupt,
    EventType_End,
    EventType_Complete,
    EventType_Dispose,
    EventType_Event
};

/// Receives the state's callbacks; `event` is non-null only for EventType_Event.
class AnimationStateListenerObject {
public:
    virtual ~AnimationStateListenerObject() = default;
    virtual void callback(AnimationState* state, EventType type, TrackEntry* entry, Event* event) = 0;
};

using AnimationStateListener = void (*)(AnimationState* state, EventType type, TrackEntry* entry, Event* event);

/// Mix durations between pairs of animations, and the default for other pairs.
class AnimationStateData {
public:
    explicit AnimationStateData(SkeletonData* skeletonData) : mSkeletonData(skeletonData) {}
    SkeletonData* getSkeletonData() const { return mSkeletonData; }
    float getDefaultMix() const { return mDefaultMix; }
    void setDefaultMix(float seconds) { mDefaultMix = seconds; }
    /// Returns false (and sets nothing) when either name is not an animation of the skeleton data.
    bool setMix(const String& fromName, const String& toName, float duration);
    void setMix(Animation* from, Animation* to, float duration);
    /// The pair's duration if set, else the default mix.
    float getMix(Animation* from, Animation* to) const;

private:
    SkeletonData* mSkeletonData;
    float mDefaultMix = 0;
    std::map<std::pair<const Animation*, const Animation*>, float> mMixes;
};

/// One animation playing on a track. Owned by the AnimationState; valid until its dispose callback.
class TrackEntry {
public:
    size_t getTrackIndex() const { return mTrackIndex; }
    Animation* getAnimation() const { return mAnimation; }
    bool getLoop() const { return mLoop; }
    void setLoop(bool v) { mLoop = v; }
    bool getHoldPrevious() const { return mHoldPrevious; }
    void setHoldPrevious(bool v) { mHoldPrevious = v; }
    float getDelay() const { return mDelay; }
    void setDelay(float v) { mDelay = v; }
    /// Seconds since the entry started (scaled by the time scales).
    float getTrackTime() const { return mTrackTime; }
    void setTrackTime(float v) { mTrackTime = v; }
    float getTrackEnd() const { return mTrackEnd; }
    void setTrackEnd(float v) { mTrackEnd = v; }
    float getAnimationStart() const { return mAnimationStart; }
    void setAnimationStart(float v) { mAnimationStart = v; }
    float getAnimationEnd() const { return mAnimationEnd; }
    void setAnimationEnd(float v) { mAnimationEnd = v; }
    float getAnimationLast() const { return mAnimationLast; }
    void setAnimationLast(float v)
    {
        mAnimationLast = v;
        mNextAnimationLast = v;
    }
    /// The animation's time for the track time: wrapped when looping, clamped to the end otherwise.
    float getAnimationTime() const;
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float v) { mTimeScale = v; }
    float getAlpha() const { return mAlpha; }
    void setAlpha(float v) { mAlpha = v; }
    float getEventThreshold() const { return mEventThreshold; }
    void setEventThreshold(float v) { mEventThreshold = v; }
    float getAttachmentThreshold() const { return mAttachmentThreshold; }
    void setAttachmentThreshold(float v) { mAttachmentThreshold = v; }
    float getDrawOrderThreshold() const { return mDrawOrderThreshold; }
    void setDrawOrderThreshold(float v) { mDrawOrderThreshold = v; }
    TrackEntry* getNext() const { return mNext; }
    bool isComplete() const { return mTrackTime >= mAnimationEnd - mAnimationStart; }
    float getMixTime() const { return mMixTime; }
    void setMixTime(float v) { mMixTime = v; }
    float getMixDuration() const { return mMixDuration; }
    void setMixDuration(float v) { mMixDuration = v; }
    MixBlend getMixBlend() const { return mMixBlend; }
    void setMixBlend(MixBlend v) { mMixBlend = v; }
    TrackEntry* getMixingFrom() const { return mMixingFrom; }
    TrackEntry* getMixingTo() const { return mMixingTo; }
    /// Forgets the rotation direction kept while mixing (after setting an entry's time by hand).
    void resetRotationDirections() { mTimelinesRotation.clear(); }
    void setListener(AnimationStateListenerObject* listener) { mListenerObject = listener; }
    void setListener(AnimationStateListener listener) { mListener = listener; }

private:
    friend class AnimationState;
    friend class EventQueue;
    void reset();

    Animation* mAnimation = nullptr;
    TrackEntry* mNext = nullptr;
    TrackEntry* mMixingFrom = nullptr;
    TrackEntry* mMixingTo = nullptr;
    size_t mTrackIndex = 0;
    bool mLoop = false, mHoldPrevious = false;
    float mEventThreshold = 0, mAttachmentThreshold = 0, mDrawOrderThreshold = 0;
    float mAnimationStart = 0, mAnimationEnd = 0, mAnimationLast = -1, mNextAnimationLast = -1;
    float mDelay = 0, mTrackTime = 0, mTrackLast = -1, mNextTrackLast = -1, mTrackEnd = 0, mTimeScale = 1;
    float mAlpha = 1, mMixTime = 0, mMixDuration = 0, mInterruptAlpha = 1, mTotalAlpha = 0;
    MixBlend mMixBlend = MixBlend_Replace;
    Vector<int> mTimelineMode;
    Vector<TrackEntry*> mTimelineHoldMix;
    Vector<float> mTimelinesRotation;
    AnimationStateListenerObject* mListenerObject = nullptr;
    AnimationStateListener mListener = nullptr;
};

/// Queued callbacks, delivered in order once the state is consistent.
class EventQueue {
public:
    struct Item {
        EventType type;
        TrackEntry* entry;
        Event* event;
    };
    explicit EventQueue(AnimationState& state) : mState(state) {}
    void push(EventType type, TrackEntry* entry, Event* event = nullptr) { mItems.push_back({type, entry, event}); }
    void drain();
    bool isDraining() const { return mDraining; }

private:
    AnimationState& mState;
    Vector<Item> mItems;
    bool mDraining = false;
};

class AnimationState {
public:
    explicit AnimationState(AnimationStateData* data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;
    ~AnimationState();

    /// Advances every track by delta seconds (times the state's time scale).
    void update(float delta);
    /// Poses the skeleton from track 0 upward. Returns whether any track was applied.
    bool apply(Skeleton& skeleton);

    /// Replaces the track's entry (mixing from it when it was applied). Null for an unknown name or animation.
    TrackEntry* setAnimation(size_t trackIndex, const String& animationName, bool loop);
    TrackEntry* setAnimation(size_t trackIndex, Animation* animation, bool loop);
    /// Queues after the track's last entry; delay <= 0 ends the mix when the previous entry ends.
    TrackEntry* addAnimation(size_t trackIndex, const String& animationName, bool loop, float delay);
    TrackEntry* addAnimation(size_t trackIndex, Animation* animation, bool loop, float delay);
    /// Mixes the track out to the setup pose over mixDuration seconds.
    TrackEntry* setEmptyAnimation(size_t trackIndex, float mixDuration);
    TrackEntry* addEmptyAnimation(size_t trackIndex, float mixDuration, float delay);
    void setEmptyAnimations(float mixDuration);
    void clearTracks();
    void clearTrack(size_t trackIndex);

    /// The track's current entry, or null (also for an index past the end).
    TrackEntry* getCurrent(size_t trackIndex) const;
    Vector<TrackEntry*>& getTracks() { return mTracks; }
    AnimationStateData* getData() const { return mData; }
    float getTimeScale() const { return mTimeScale; }
    void setTimeScale(float v) { mTimeScale = v; }
    void setListener(AnimationStateListenerObject* listener) { mListenerObject = listener; }
    void setListener(AnimationStateListener listener) { mListener = listener; }
    void disableQueue() { mQueueEnabled = false; }
    void enableQueue() { mQueueEnabled = true; }

private:
    friend class EventQueue;
    enum TimelineMode { Subsequent = 0, First, Hold, HoldMix };

    TrackEntry* newTrackEntry(size_t trackIndex, Animation* animation, bool loop, TrackEntry* last);
    void freeTrackEntry(TrackEntry* entry);
    TrackEntry* expandToIndex(size_t index);
    void setCurrent(size_t index, TrackEntry* current, bool interrupt);
    bool updateMixingFrom(TrackEntry* to, float delta);
    float applyMixingFrom(TrackEntry* to, Skeleton& skeleton, MixBlend blend);
    void applyRotateTimeline(RotateTimeline& timeline, Skeleton& skeleton, float time, float alpha, MixBlend blend,
                             Vector<float>& timelinesRotation, size_t i, bool firstFrame);
    void queueEvents(TrackEntry* entry, float animationTime);
    void disposeNext(TrackEntry* entry);
    void animationsChanged();
    void computeHold(TrackEntry* entry);
    void queue(EventType type, TrackEntry* entry, Event* event = nullptr);
    void dispatch(EventType type, TrackEntry* entry, Event* event);

    AnimationStateData* mData;
    Vector<TrackEntry*> mTracks;
    Vector<Event*> mEvents;
    EventQueue mQueue;
    std::set<std::int64_t> mPropertyIds;
    bool mAnimationsChanged = false;
    bool mQueueEnabled = true;
    float mTimeScale = 1;
    AnimationStateListenerObject* mListenerObject = nullptr;
    AnimationStateListener mListener = nullptr;
    std::vector<std::unique_ptr<TrackEntry>> mEntryPool;  ///< every entry ever made, live or free
    Vector<TrackEntry*> mFreeEntries;
    Animation mEmptyAnimation;
};

}  // namespace spine
