// Skeleton runtime: animations and their timelines.
// A timeline keys one property; apply() poses the skeleton at a time with a weight and a blend mode.
// Frames are stored flat, ENTRIES floats per key (time first), as the curve code expects.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <set>

#include "Skeleton/SpineCommon.h"

namespace spine {

class Event;
class EventData;
class Skeleton;
class PathConstraint;
class PathConstraintData;
class VertexAttachment;

enum TimelineType {
    TimelineType_Rotate = 0,
    TimelineType_Translate,
    TimelineType_Scale,
    TimelineType_Shear,
    TimelineType_Attachment,
    TimelineType_Color,
    TimelineType_Deform,
    TimelineType_Event,
    TimelineType_DrawOrder,
    TimelineType_IkConstraint,
    TimelineType_TransformConstraint,
    TimelineType_PathConstraintPosition,
    TimelineType_PathConstraintSpacing,
    TimelineType_PathConstraintMix,
    TimelineType_TwoColor
};

class Timeline {
public:
    static const RTTI rtti;
    virtual ~Timeline() = default;
    virtual const RTTI& getRTTI() const { return rtti; }
    /// Poses the skeleton for `time`; events keyed in (lastTime, time] are appended to `events` (may be null).
    virtual void apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events, float alpha,
                       MixBlend blend, MixDirection direction) = 0;
    /// Identifies the keyed property (same id: same property), for mixing.
    virtual std::int64_t getPropertyId() const = 0;
    virtual size_t getFrameCount() const = 0;
    /// Time of the last key.
    virtual float getDuration() const = 0;
};

/// A timeline whose keys interpolate: linear, stepped or Bezier per segment.
class CurveTimeline : public Timeline {
public:
    static const RTTI rtti;
    static constexpr int BezierSamples = 9;
    CurveTimeline(size_t frameCount, int entries);
    const RTTI& getRTTI() const override { return rtti; }
    size_t getFrameCount() const override { return mFrames.size() / mEntries; }
    float getDuration() const override { return mFrames.empty() ? 0.0f : mFrames[mFrames.size() - mEntries]; }

    void setLinear(size_t frame);
    void setStepped(size_t frame);
    /// Cubic Bezier (0,0) (cx1,cy1) (cx2,cy2) (1,1) for the segment from `frame` to `frame + 1`.
    void setCurve(size_t frame, float cx1, float cy1, float cx2, float cy2);
    /// Eased fraction of the segment starting at `frame` for a time fraction `percent` (0..1).
    float getCurvePercent(size_t frame, float percent) const;
    Vector<float>& getFrames() { return mFrames; }

protected:
    /// Index (in floats) of the first key whose time is greater than `time`; `mFrames.size()` if none.
    size_t search(float time) const;
    /// For time inside the keys: index of the next key and the eased fraction from the previous one.
    float segmentPercent(float time, size_t& nextFrame) const;
    /// Index (in floats) of the last key at or before `time`, which must not precede the first key.
    size_t keyAt(float time) const;
    /// The mEntries - 1 keyed values at `time` (at or after the first key), interpolated between keys.
    void valuesAt(float time, float* out) const;
    /// valuesAt() into `out`, returning it; null before the first key.
    const float* keyedValues(float time, float* out) const;
    /// Stores one key: its time, then its values.
    void setKey(size_t frame, float time, std::initializer_list<float> values);
    Vector<float> mFrames;
    int mEntries;

private:
    enum CurveType : std::uint8_t { Linear = 0, Stepped = 1, Bezier = 2 };
    Vector<std::uint8_t> mCurveTypes;
    Vector<float> mCurves;  ///< BezierSamples (x, y) points per segment
};

/// A curve timeline keying item `index` (a bone, slot or constraint) with `Entries` floats per key.
template <TimelineType Type, int Entries>
class IndexedCurveTimeline : public CurveTimeline {
public:
    static constexpr int ENTRIES = Entries;
    IndexedCurveTimeline(size_t frameCount, int index) : CurveTimeline(frameCount, Entries), mIndex(index) {}
    std::int64_t getPropertyId() const override { return (static_cast<std::int64_t>(Type) << 40) + mIndex; }

protected:
    int mIndex;
};

class RotateTimeline : public IndexedCurveTimeline<TimelineType_Rotate, 2> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float degrees);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    int getBoneIndex() const { return mIndex; }
    /// The keyed rotation (relative to setup) at a time at or after the first key.
    float valueAt(float time) const;
};

/// Translate, scale and shear share the (time, x, y) layout.
class TranslateTimeline : public IndexedCurveTimeline<TimelineType_Translate, 3> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float x, float y);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    int getBoneIndex() const { return mIndex; }

protected:
    /// Poses a pair of bone properties keyed as offsets from setup (translate, shear).
    template <typename PropertyX, typename PropertyY>
    void applyOffsets(Skeleton& skeleton, float time, float alpha, MixBlend blend);
};

class ScaleTimeline : public TranslateTimeline {
public:
    static const RTTI rtti;
    using TranslateTimeline::TranslateTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override;
};

class ShearTimeline : public TranslateTimeline {
public:
    static const RTTI rtti;
    using TranslateTimeline::TranslateTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override;
};

class ColorTimeline : public IndexedCurveTimeline<TimelineType_Color, 5> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float r, float g, float b, float a);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
};

class TwoColorTimeline : public IndexedCurveTimeline<TimelineType_TwoColor, 8> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float r, float g, float b, float a, float r2, float g2, float b2);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
};

class IkConstraintTimeline : public IndexedCurveTimeline<TimelineType_IkConstraint, 6> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float mix, float softness, int bendDirection, bool compress, bool stretch);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
};

class TransformConstraintTimeline : public IndexedCurveTimeline<TimelineType_TransformConstraint, 5> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float rotateMix, float translateMix, float scaleMix, float shearMix);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
};

/// Path constraint position (or, as the subclass, spacing): (time, value).
class PathConstraintPositionTimeline : public IndexedCurveTimeline<TimelineType_PathConstraintPosition, 2> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float value);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;

protected:
    /// Poses one float of the constraint from its setup counterpart.
    void applyTo(Skeleton& skeleton, float time, float alpha, MixBlend blend, float PathConstraint::*value,
                 float PathConstraintData::*setup);
};

class PathConstraintSpacingTimeline : public PathConstraintPositionTimeline {
public:
    static const RTTI rtti;
    using PathConstraintPositionTimeline::PathConstraintPositionTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override;
};

class PathConstraintMixTimeline : public IndexedCurveTimeline<TimelineType_PathConstraintMix, 3> {
public:
    static const RTTI rtti;
    using IndexedCurveTimeline::IndexedCurveTimeline;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, float time, float rotateMix, float translateMix);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
};

/// Per-key vertex arrays for one attachment on one slot.
class DeformTimeline : public CurveTimeline {
public:
    static const RTTI rtti;
    DeformTimeline(size_t frameCount, int slotIndex, VertexAttachment* attachment);
    const RTTI& getRTTI() const override { return rtti; }
    /// `vertices`: unweighted = absolute local positions; weighted = offsets per influence.
    void setFrame(size_t frame, float time, Vector<float> vertices);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override;
    VertexAttachment* getAttachment() const { return mAttachment; }

private:
    int mSlotIndex;
    VertexAttachment* mAttachment;
    Vector<Vector<float>> mVertices;
};

class AttachmentTimeline : public Timeline {
public:
    static const RTTI rtti;
    AttachmentTimeline(size_t frameCount, int slotIndex);
    const RTTI& getRTTI() const override { return rtti; }
    /// An empty name clears the slot.
    void setFrame(size_t frame, float time, const String& attachmentName);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override;
    size_t getFrameCount() const override { return mFrames.size(); }
    float getDuration() const override { return mFrames.empty() ? 0.0f : mFrames.back(); }

private:
    int mSlotIndex;
    Vector<float> mFrames;
    Vector<String> mNames;
};

class EventTimeline : public Timeline {
public:
    static const RTTI rtti;
    explicit EventTimeline(size_t frameCount);
    ~EventTimeline() override;
    const RTTI& getRTTI() const override { return rtti; }
    void setFrame(size_t frame, std::unique_ptr<Event> event);
    /// Appends the events keyed in (lastTime, time]; when lastTime > time (a loop wrapped), the tail then the head.
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override { return static_cast<std::int64_t>(TimelineType_Event) << 40; }
    size_t getFrameCount() const override { return mFrames.size(); }
    float getDuration() const override { return mFrames.empty() ? 0.0f : mFrames.back(); }
    Vector<Event*> getEvents() const;

private:
    Vector<float> mFrames;
    std::vector<std::unique_ptr<Event>> mEvents;
};

class DrawOrderTimeline : public Timeline {
public:
    static const RTTI rtti;
    DrawOrderTimeline(size_t frameCount, size_t slotCount);
    const RTTI& getRTTI() const override { return rtti; }
    /// drawOrder[i] = setup index of the slot drawn i-th; empty = setup order.
    void setFrame(size_t frame, float time, Vector<int> drawOrder);
    void apply(Skeleton&, float, float, Vector<Event*>*, float, MixBlend, MixDirection) override;
    std::int64_t getPropertyId() const override { return static_cast<std::int64_t>(TimelineType_DrawOrder) << 40; }
    size_t getFrameCount() const override { return mFrames.size(); }
    float getDuration() const override { return mFrames.empty() ? 0.0f : mFrames.back(); }

private:
    Vector<float> mFrames;
    Vector<Vector<int>> mDrawOrders;
};

class Animation {
public:
    Animation(const String& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration);
    ~Animation();
    /// Applies every timeline; with `loop` the times wrap at the duration.
    void apply(Skeleton& skeleton, float lastTime, float time, bool loop, Vector<Event*>* events, float alpha,
               MixBlend blend, MixDirection direction);
    const String& getName() const { return mName; }
    Vector<Timeline*>& getTimelines() { return mTimelines; }
    bool hasTimeline(std::int64_t propertyId) const { return mPropertyIds.count(propertyId) != 0; }
    /// Seconds: the last key time over all timelines.
    float getDuration() const { return mDuration; }
    void setDuration(float duration) { mDuration = duration; }

private:
    String mName;
    std::vector<std::unique_ptr<Timeline>> mOwnedTimelines;
    Vector<Timeline*> mTimelines;
    std::set<std::int64_t> mPropertyIds;
    float mDuration;
};

}  // namespace spine
