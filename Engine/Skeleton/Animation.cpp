#include "Skeleton/Animation.h"

#include <algorithm>
#include <limits>

#include "Skeleton/Attachments.h"
#include "Skeleton/Skeleton.h"

namespace spine {

using namespace MathUtil;

const RTTI Timeline::rtti("Timeline");
const RTTI CurveTimeline::rtti("CurveTimeline", &Timeline::rtti);
const RTTI RotateTimeline::rtti("RotateTimeline", &CurveTimeline::rtti);
const RTTI TranslateTimeline::rtti("TranslateTimeline", &CurveTimeline::rtti);
const RTTI ScaleTimeline::rtti("ScaleTimeline", &TranslateTimeline::rtti);
const RTTI ShearTimeline::rtti("ShearTimeline", &TranslateTimeline::rtti);
const RTTI ColorTimeline::rtti("ColorTimeline", &CurveTimeline::rtti);
const RTTI TwoColorTimeline::rtti("TwoColorTimeline", &CurveTimeline::rtti);
const RTTI IkConstraintTimeline::rtti("IkConstraintTimeline", &CurveTimeline::rtti);
const RTTI TransformConstraintTimeline::rtti("TransformConstraintTimeline", &CurveTimeline::rtti);
const RTTI PathConstraintPositionTimeline::rtti("PathConstraintPositionTimeline", &CurveTimeline::rtti);
const RTTI PathConstraintSpacingTimeline::rtti("PathConstraintSpacingTimeline", &PathConstraintPositionTimeline::rtti);
const RTTI PathConstraintMixTimeline::rtti("PathConstraintMixTimeline", &CurveTimeline::rtti);
const RTTI DeformTimeline::rtti("DeformTimeline", &CurveTimeline::rtti);
const RTTI AttachmentTimeline::rtti("AttachmentTimeline", &Timeline::rtti);
const RTTI EventTimeline::rtti("EventTimeline", &Timeline::rtti);
const RTTI DrawOrderTimeline::rtti("DrawOrderTimeline", &Timeline::rtti);

namespace {
std::int64_t propertyId(TimelineType type, int index) { return (static_cast<std::int64_t>(type) << 40) + index; }

/// Index of the first key time greater than `time` in a plain list of key times.
size_t searchTimes(const Vector<float>& times, float time)
{
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}
}  // namespace

// ------------------------------------------------------------------------------------- CurveTimeline

CurveTimeline::CurveTimeline(size_t frameCount, int entries)
    : mFrames(frameCount * entries, 0.0f),
      mEntries(entries),
      mCurveTypes(frameCount, Linear),
      mCurves(frameCount * BezierSamples * 2, 0.0f)
{}

void CurveTimeline::setLinear(size_t frame)
{
    if (frame < mCurveTypes.size())
        mCurveTypes[frame] = Linear;
}

void CurveTimeline::setStepped(size_t frame)
{
    if (frame < mCurveTypes.size())
        mCurveTypes[frame] = Stepped;
}

void CurveTimeline::setCurve(size_t frame, float cx1, float cy1, float cx2, float cy2)
{
    if (frame >= mCurveTypes.size())
        return;
    mCurveTypes[frame] = Bezier;
    float* samples = &mCurves[frame * BezierSamples * 2];
    for (int i = 1; i <= BezierSamples; ++i) {
        const float t = i / 10.0f, u = 1 - t;
        samples[(i - 1) * 2] = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
        samples[(i - 1) * 2 + 1] = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
    }
}

float CurveTimeline::getCurvePercent(size_t frame, float percent) const
{
    percent = std::clamp(percent, 0.0f, 1.0f);
    if (frame >= mCurveTypes.size())
        return percent;
    switch (mCurveTypes[frame]) {
        case Linear:
            return percent;
        case Stepped:
            return 0;
        default:
            break;
    }
    // The 3.8 way (notes §10.2): a polyline through the curve sampled at t = 0.1 ... 0.9.
    const float* samples = &mCurves[frame * BezierSamples * 2];
    float prevX = 0, prevY = 0;
    for (int i = 0; i < BezierSamples; ++i) {
        const float x = samples[i * 2], y = samples[i * 2 + 1];
        if (x >= percent)
            return x > prevX ? prevY + (y - prevY) * (percent - prevX) / (x - prevX) : y;
        prevX = x;
        prevY = y;
    }
    return prevX < 1 ? prevY + (1 - prevY) * (percent - prevX) / (1 - prevX) : 1;
}

size_t CurveTimeline::search(float time) const
{
    size_t low = 0, high = getFrameCount();
    while (low < high) {
        const size_t mid = (low + high) / 2;
        if (mFrames[mid * mEntries] > time)
            high = mid;
        else
            low = mid + 1;
    }
    return low * mEntries;
}

float CurveTimeline::segmentPercent(float time, size_t& nextFrame) const
{
    nextFrame = search(time);
    const size_t prev = nextFrame - mEntries;
    const float nextTime = mFrames[nextFrame], prevTime = mFrames[prev];
    return getCurvePercent(prev / mEntries, 1 - (time - nextTime) / (prevTime - nextTime));
}

// ------------------------------------------------------------------------------------ Bone timelines

void RotateTimeline::setFrame(size_t frame, float time, float degrees)
{
    mFrames[frame * ENTRIES] = time;
    mFrames[frame * ENTRIES + 1] = degrees;
}

std::int64_t RotateTimeline::getPropertyId() const { return propertyId(TimelineType_Rotate, mBoneIndex); }

float RotateTimeline::valueAt(float time) const
{
    if (time >= mFrames[mFrames.size() - ENTRIES])
        return mFrames[mFrames.size() - 1];
    size_t next;
    const float percent = segmentPercent(time, next);
    const float prevRotation = mFrames[next - ENTRIES + 1];
    return prevRotation + wrapDegrees(mFrames[next + 1] - prevRotation) * percent;
}

void RotateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                           MixDirection)
{
    if (mFrames.empty())
        return;
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    if (!bone.isActive())
        return;
    const float setup = bone.getData().getRotation();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup)
            bone.setRotation(setup);
        else if (blend == MixBlend_First)
            bone.setRotation(bone.getRotation() + wrapDegrees(setup - bone.getRotation()) * alpha);
        return;
    }
    const bool last = time >= mFrames[mFrames.size() - ENTRIES];
    float r = valueAt(time);
    switch (blend) {
        case MixBlend_Setup:
            bone.setRotation(setup + (last ? r : wrapDegrees(r)) * alpha);
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            r = wrapDegrees(r + setup - bone.getRotation());
            [[fallthrough]];
        case MixBlend_Add:
            bone.setRotation(bone.getRotation() + r * alpha);
    }
}

void TranslateTimeline::setFrame(size_t frame, float time, float x, float y)
{
    mFrames[frame * ENTRIES] = time;
    mFrames[frame * ENTRIES + 1] = x;
    mFrames[frame * ENTRIES + 2] = y;
}

void TranslateTimeline::valueAt(float time, float& x, float& y) const
{
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        x = mFrames[mFrames.size() - 2];
        y = mFrames[mFrames.size() - 1];
        return;
    }
    size_t next;
    const float percent = segmentPercent(time, next);
    const size_t prev = next - ENTRIES;
    x = mFrames[prev + 1] + (mFrames[next + 1] - mFrames[prev + 1]) * percent;
    y = mFrames[prev + 2] + (mFrames[next + 2] - mFrames[prev + 2]) * percent;
}

std::int64_t TranslateTimeline::getPropertyId() const { return propertyId(TimelineType_Translate, mBoneIndex); }

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                              MixDirection)
{
    if (mFrames.empty())
        return;
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    if (!bone.isActive())
        return;
    const BoneData& data = bone.getData();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            bone.setX(data.getX());
            bone.setY(data.getY());
        } else if (blend == MixBlend_First) {
            bone.setX(bone.getX() + (data.getX() - bone.getX()) * alpha);
            bone.setY(bone.getY() + (data.getY() - bone.getY()) * alpha);
        }
        return;
    }
    float x, y;
    valueAt(time, x, y);
    switch (blend) {
        case MixBlend_Setup:
            bone.setX(data.getX() + x * alpha);
            bone.setY(data.getY() + y * alpha);
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            bone.setX(bone.getX() + (data.getX() + x - bone.getX()) * alpha);
            bone.setY(bone.getY() + (data.getY() + y - bone.getY()) * alpha);
            break;
        case MixBlend_Add:
            bone.setX(bone.getX() + x * alpha);
            bone.setY(bone.getY() + y * alpha);
    }
}

std::int64_t ScaleTimeline::getPropertyId() const { return propertyId(TimelineType_Scale, mBoneIndex); }

void ScaleTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection direction)
{
    if (mFrames.empty())
        return;
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    if (!bone.isActive())
        return;
    const BoneData& data = bone.getData();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            bone.setScaleX(data.getScaleX());
            bone.setScaleY(data.getScaleY());
        } else if (blend == MixBlend_First) {
            bone.setScaleX(bone.getScaleX() + (data.getScaleX() - bone.getScaleX()) * alpha);
            bone.setScaleY(bone.getScaleY() + (data.getScaleY() - bone.getScaleY()) * alpha);
        }
        return;
    }
    float x, y;
    valueAt(time, x, y);
    x *= data.getScaleX();
    y *= data.getScaleY();
    if (alpha == 1) {
        if (blend == MixBlend_Add) {
            bone.setScaleX(bone.getScaleX() + x - data.getScaleX());
            bone.setScaleY(bone.getScaleY() + y - data.getScaleY());
        } else {
            bone.setScaleX(x);
            bone.setScaleY(y);
        }
        return;
    }
    // Mixing keeps the sign of the side mixed in and interpolates magnitudes (never through 0).
    float bx, by;
    if (direction == MixDirection_Out) {
        switch (blend) {
            case MixBlend_Setup:
                bx = data.getScaleX();
                by = data.getScaleY();
                bone.setScaleX(bx + (std::abs(x) * sign(bx) - bx) * alpha);
                bone.setScaleY(by + (std::abs(y) * sign(by) - by) * alpha);
                break;
            case MixBlend_First:
            case MixBlend_Replace:
                bx = bone.getScaleX();
                by = bone.getScaleY();
                bone.setScaleX(bx + (std::abs(x) * sign(bx) - bx) * alpha);
                bone.setScaleY(by + (std::abs(y) * sign(by) - by) * alpha);
                break;
            case MixBlend_Add:
                bone.setScaleX(bone.getScaleX() + (x - data.getScaleX()) * alpha);
                bone.setScaleY(bone.getScaleY() + (y - data.getScaleY()) * alpha);
        }
    } else {
        switch (blend) {
            case MixBlend_Setup:
                bx = std::abs(data.getScaleX()) * sign(x);
                by = std::abs(data.getScaleY()) * sign(y);
                bone.setScaleX(bx + (x - bx) * alpha);
                bone.setScaleY(by + (y - by) * alpha);
                break;
            case MixBlend_First:
            case MixBlend_Replace:
                bx = std::abs(bone.getScaleX()) * sign(x);
                by = std::abs(bone.getScaleY()) * sign(y);
                bone.setScaleX(bx + (x - bx) * alpha);
                bone.setScaleY(by + (y - by) * alpha);
                break;
            case MixBlend_Add:
                bx = sign(x);
                by = sign(y);
                bone.setScaleX(std::abs(bone.getScaleX()) * bx + (x - std::abs(data.getScaleX()) * bx) * alpha);
                bone.setScaleY(std::abs(bone.getScaleY()) * by + (y - std::abs(data.getScaleY()) * by) * alpha);
        }
    }
}

std::int64_t ShearTimeline::getPropertyId() const { return propertyId(TimelineType_Shear, mBoneIndex); }

void ShearTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection)
{
    if (mFrames.empty())
        return;
    Bone& bone = *skeleton.getBones()[mBoneIndex];
    if (!bone.isActive())
        return;
    const BoneData& data = bone.getData();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            bone.setShearX(data.getShearX());
            bone.setShearY(data.getShearY());
        } else if (blend == MixBlend_First) {
            bone.setShearX(bone.getShearX() + (data.getShearX() - bone.getShearX()) * alpha);
            bone.setShearY(bone.getShearY() + (data.getShearY() - bone.getShearY()) * alpha);
        }
        return;
    }
    float x, y;
    valueAt(time, x, y);
    switch (blend) {
        case MixBlend_Setup:
            bone.setShearX(data.getShearX() + x * alpha);
            bone.setShearY(data.getShearY() + y * alpha);
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            bone.setShearX(bone.getShearX() + (data.getShearX() + x - bone.getShearX()) * alpha);
            bone.setShearY(bone.getShearY() + (data.getShearY() + y - bone.getShearY()) * alpha);
            break;
        case MixBlend_Add:
            bone.setShearX(bone.getShearX() + x * alpha);
            bone.setShearY(bone.getShearY() + y * alpha);
    }
}

// ------------------------------------------------------------------------------------ Slot timelines

void ColorTimeline::setFrame(size_t frame, float time, float r, float g, float b, float a)
{
    float* f = &mFrames[frame * ENTRIES];
    f[0] = time, f[1] = r, f[2] = g, f[3] = b, f[4] = a;
}

std::int64_t ColorTimeline::getPropertyId() const { return propertyId(TimelineType_Color, mSlotIndex); }

namespace {
/// Interpolated key values (entries - 1 floats after the time) of a curve timeline's flat frames.
void interpolateValues(const Vector<float>& frames, int entries, size_t next, float percent, float* out)
{
    const size_t prev = next - entries;
    for (int i = 1; i < entries; ++i)
        out[i - 1] = frames[prev + i] + (frames[next + i] - frames[prev + i]) * percent;
}

void mixColor(Color& color, const Color& setup, float r, float g, float b, float a, float alpha, MixBlend blend)
{
    if (alpha == 1) {
        color.set(r, g, b, a);
        return;
    }
    if (blend == MixBlend_Setup)
        color = setup;
    color.r += (r - color.r) * alpha;
    color.g += (g - color.g) * alpha;
    color.b += (b - color.b) * alpha;
    color.a += (a - color.a) * alpha;
}
}  // namespace

void ColorTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection)
{
    if (mFrames.empty())
        return;
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    if (!slot.getBone().isActive())
        return;
    Color& color = slot.getColor();
    const Color& setup = slot.getData().getColor();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup)
            color = setup;
        else if (blend == MixBlend_First)
            mixColor(color, setup, setup.r, setup.g, setup.b, setup.a, alpha, MixBlend_First);
        return;
    }
    float v[4];
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        std::copy(mFrames.end() - 4, mFrames.end(), v);
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        interpolateValues(mFrames, ENTRIES, next, percent, v);
    }
    mixColor(color, setup, v[0], v[1], v[2], v[3], alpha, blend);
}

void TwoColorTimeline::setFrame(size_t frame, float time, float r, float g, float b, float a, float r2, float g2,
                                float b2)
{
    float* f = &mFrames[frame * ENTRIES];
    f[0] = time, f[1] = r, f[2] = g, f[3] = b, f[4] = a, f[5] = r2, f[6] = g2, f[7] = b2;
}

std::int64_t TwoColorTimeline::getPropertyId() const { return propertyId(TimelineType_TwoColor, mSlotIndex); }

void TwoColorTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                             MixDirection)
{
    if (mFrames.empty())
        return;
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    if (!slot.getBone().isActive())
        return;
    Color& light = slot.getColor();
    Color& dark = slot.getDarkColor();
    const Color& setupLight = slot.getData().getColor();
    const Color& setupDark = slot.getData().getDarkColor();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            light = setupLight;
            dark.set(setupDark.r, setupDark.g, setupDark.b, dark.a);
        } else if (blend == MixBlend_First) {
            mixColor(light, setupLight, setupLight.r, setupLight.g, setupLight.b, setupLight.a, alpha, MixBlend_First);
            mixColor(dark, setupDark, setupDark.r, setupDark.g, setupDark.b, dark.a, alpha, MixBlend_First);
        }
        return;
    }
    float v[7];
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        std::copy(mFrames.end() - 7, mFrames.end(), v);
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        interpolateValues(mFrames, ENTRIES, next, percent, v);
    }
    mixColor(light, setupLight, v[0], v[1], v[2], v[3], alpha, blend);
    const float darkAlpha = dark.a;
    mixColor(dark, setupDark, v[4], v[5], v[6], darkAlpha, alpha, blend);
    dark.a = darkAlpha;
}

AttachmentTimeline::AttachmentTimeline(size_t frameCount, int slotIndex)
    : mSlotIndex(slotIndex), mFrames(frameCount, 0.0f), mNames(frameCount)
{}

void AttachmentTimeline::setFrame(size_t frame, float time, const String& attachmentName)
{
    mFrames[frame] = time;
    mNames[frame] = attachmentName;
}

std::int64_t AttachmentTimeline::getPropertyId() const { return propertyId(TimelineType_Attachment, mSlotIndex); }

void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float, MixBlend blend,
                               MixDirection direction)
{
    if (mFrames.empty())
        return;
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    if (!slot.getBone().isActive())
        return;
    auto show = [&](const String& name) {
        slot.setAttachment(name.empty() ? nullptr : skeleton.getAttachment(mSlotIndex, name));
    };
    if (direction == MixDirection_Out) {
        if (blend == MixBlend_Setup)
            show(slot.getData().getAttachmentName());
        return;
    }
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup || blend == MixBlend_First)
            show(slot.getData().getAttachmentName());
        return;
    }
    show(mNames[searchTimes(mFrames, time) - 1]);
}

// ------------------------------------------------------------------------------------------- Deform

DeformTimeline::DeformTimeline(size_t frameCount, int slotIndex, VertexAttachment* attachment)
    : CurveTimeline(frameCount, 1), mSlotIndex(slotIndex), mAttachment(attachment), mVertices(frameCount)
{}

void DeformTimeline::setFrame(size_t frame, float time, Vector<float> vertices)
{
    mFrames[frame] = time;
    mVertices[frame] = std::move(vertices);
}

std::int64_t DeformTimeline::getPropertyId() const
{
    return (static_cast<std::int64_t>(TimelineType_Deform) << 40) +
           (static_cast<std::int64_t>(mAttachment->getId()) << 8) + mSlotIndex;
}

void DeformTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                           MixDirection)
{
    if (mFrames.empty())
        return;
    Slot& slot = *skeleton.getSlots()[mSlotIndex];
    if (!slot.getBone().isActive())
        return;
    Attachment* slotAttachment = slot.getAttachment();
    if (!slotAttachment || !slotAttachment->getRTTI().instanceOf(VertexAttachment::rtti))
        return;
    auto* vertexAttachment = static_cast<VertexAttachment*>(slotAttachment);
    if (vertexAttachment->getDeformAttachment() != mAttachment)
        return;

    Vector<float>& deform = slot.getDeform();
    if (deform.empty())
        blend = MixBlend_Setup;
    const size_t count = mVertices[0].size();
    const bool weighted = !vertexAttachment->getBones().empty();
    const Vector<float>& setup = vertexAttachment->getVertices();
    if (count != vertexAttachment->getDeformLength() || (!weighted && setup.size() < count))
        return;

    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            deform.clear();
        } else if (blend == MixBlend_First) {
            if (alpha == 1) {
                deform.clear();
                return;
            }
            deform.resize(count, 0.0f);
            if (!weighted)
                for (size_t i = 0; i < count; ++i)
                    deform[i] += (setup[i] - deform[i]) * alpha;
            else
                for (size_t i = 0; i < count; ++i)
                    deform[i] *= 1 - alpha;
        }
        return;
    }

    deform.resize(count, 0.0f);
    // The keyed shape: the last key, or the interpolation between two keys.
    Vector<float> keyed;
    const Vector<float>* target;
    if (time >= mFrames.back()) {
        target = &mVertices.back();
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        const Vector<float>& prev = mVertices[next - 1];
        const Vector<float>& nextVertices = mVertices[next];
        keyed.resize(count);
        for (size_t i = 0; i < count; ++i)
            keyed[i] = prev[i] + (nextVertices[i] - prev[i]) * percent;
        target = &keyed;
    }
    const Vector<float>& v = *target;
    if (alpha == 1) {
        if (blend == MixBlend_Add) {
            if (!weighted)
                for (size_t i = 0; i < count; ++i)
                    deform[i] += v[i] - setup[i];
            else
                for (size_t i = 0; i < count; ++i)
                    deform[i] += v[i];
        } else {
            std::copy(v.begin(), v.end(), deform.begin());
        }
        return;
    }
    switch (blend) {
        case MixBlend_Setup:
            if (!weighted)
                for (size_t i = 0; i < count; ++i)
                    deform[i] = setup[i] + (v[i] - setup[i]) * alpha;
            else
                for (size_t i = 0; i < count; ++i)
                    deform[i] = v[i] * alpha;
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            for (size_t i = 0; i < count; ++i)
                deform[i] += (v[i] - deform[i]) * alpha;
            break;
        case MixBlend_Add:
            if (!weighted)
                for (size_t i = 0; i < count; ++i)
                    deform[i] += (v[i] - setup[i]) * alpha;
            else
                for (size_t i = 0; i < count; ++i)
                    deform[i] += v[i] * alpha;
    }
}

// -------------------------------------------------------------------------------- Events, draw order

EventTimeline::EventTimeline(size_t frameCount) : mFrames(frameCount, 0.0f), mEvents(frameCount) {}
EventTimeline::~EventTimeline() = default;

void EventTimeline::setFrame(size_t frame, std::unique_ptr<Event> event)
{
    mFrames[frame] = event->getTime();
    mEvents[frame] = std::move(event);
}

Vector<Event*> EventTimeline::getEvents() const
{
    Vector<Event*> events;
    for (const auto& event : mEvents)
        events.push_back(event.get());
    return events;
}

void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events, float alpha,
                          MixBlend blend, MixDirection direction)
{
    if (!events || mFrames.empty())
        return;
    if (lastTime > time) {
        // The loop wrapped: the tail of the previous iteration, then the head of this one.
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), events, alpha, blend, direction);
        lastTime = -1;
    } else if (lastTime >= mFrames.back()) {
        return;
    }
    if (time < mFrames[0])
        return;
    size_t frame = lastTime < mFrames[0] ? 0 : searchTimes(mFrames, lastTime);
    for (; frame < mFrames.size() && time >= mFrames[frame]; ++frame)
        events->push_back(mEvents[frame].get());
}

DrawOrderTimeline::DrawOrderTimeline(size_t frameCount, size_t) : mFrames(frameCount, 0.0f), mDrawOrders(frameCount) {}

void DrawOrderTimeline::setFrame(size_t frame, float time, Vector<int> drawOrder)
{
    mFrames[frame] = time;
    mDrawOrders[frame] = std::move(drawOrder);
}

void DrawOrderTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float, MixBlend blend,
                              MixDirection direction)
{
    if (mFrames.empty())
        return;
    Vector<Slot*>& drawOrder = skeleton.getDrawOrder();
    Vector<Slot*>& slots = skeleton.getSlots();
    if (direction == MixDirection_Out) {
        if (blend == MixBlend_Setup)
            drawOrder = slots;
        return;
    }
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup || blend == MixBlend_First)
            drawOrder = slots;
        return;
    }
    const Vector<int>& order = mDrawOrders[searchTimes(mFrames, time) - 1];
    if (order.empty() || order.size() != slots.size()) {
        drawOrder = slots;
        return;
    }
    drawOrder.resize(slots.size());
    for (size_t i = 0; i < order.size(); ++i)
        drawOrder[i] = slots[order[i]];
}

// ------------------------------------------------------------------------------ Constraint timelines

void IkConstraintTimeline::setFrame(size_t frame, float time, float mix, float softness, int bendDirection,
                                    bool compress, bool stretch)
{
    float* f = &mFrames[frame * ENTRIES];
    f[0] = time, f[1] = mix, f[2] = softness, f[3] = static_cast<float>(bendDirection);
    f[4] = compress ? 1.0f : 0.0f, f[5] = stretch ? 1.0f : 0.0f;
}

std::int64_t IkConstraintTimeline::getPropertyId() const { return propertyId(TimelineType_IkConstraint, mIndex); }

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                                 MixDirection direction)
{
    if (mFrames.empty())
        return;
    IkConstraint& c = *skeleton.getIkConstraints()[mIndex];
    if (!c.isActive())
        return;
    const IkConstraintData& data = c.getData();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            c.mix = data.getMix();
            c.softness = data.getSoftness();
        } else if (blend == MixBlend_First) {
            c.mix += (data.getMix() - c.mix) * alpha;
            c.softness += (data.getSoftness() - c.softness) * alpha;
        } else {
            return;
        }
        c.bendDirection = data.getBendDirection();
        c.compress = data.getCompress();
        c.stretch = data.getStretch();
        return;
    }
    float mix, softness;
    size_t keyed;  // the key whose bend, compress and stretch hold
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        keyed = mFrames.size() - ENTRIES;
        mix = mFrames[keyed + 1];
        softness = mFrames[keyed + 2];
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        keyed = next - ENTRIES;
        mix = mFrames[keyed + 1] + (mFrames[next + 1] - mFrames[keyed + 1]) * percent;
        softness = mFrames[keyed + 2] + (mFrames[next + 2] - mFrames[keyed + 2]) * percent;
    }
    if (blend == MixBlend_Setup) {
        c.mix = data.getMix() + (mix - data.getMix()) * alpha;
        c.softness = data.getSoftness() + (softness - data.getSoftness()) * alpha;
        if (direction == MixDirection_Out) {
            c.bendDirection = data.getBendDirection();
            c.compress = data.getCompress();
            c.stretch = data.getStretch();
            return;
        }
    } else {
        c.mix += (mix - c.mix) * alpha;
        c.softness += (softness - c.softness) * alpha;
        if (direction == MixDirection_Out)
            return;
    }
    c.bendDirection = static_cast<int>(mFrames[keyed + 3]);
    c.compress = mFrames[keyed + 4] != 0;
    c.stretch = mFrames[keyed + 5] != 0;
}

void TransformConstraintTimeline::setFrame(size_t frame, float time, float rotateMix, float translateMix,
                                           float scaleMix, float shearMix)
{
    float* f = &mFrames[frame * ENTRIES];
    f[0] = time, f[1] = rotateMix, f[2] = translateMix, f[3] = scaleMix, f[4] = shearMix;
}

std::int64_t TransformConstraintTimeline::getPropertyId() const
{
    return propertyId(TimelineType_TransformConstraint, mIndex);
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                        MixBlend blend, MixDirection)
{
    if (mFrames.empty())
        return;
    TransformConstraint& c = *skeleton.getTransformConstraints()[mIndex];
    if (!c.isActive())
        return;
    const TransformConstraintData& data = c.getData();
    float* mixes[4] = {&c.rotateMix, &c.translateMix, &c.scaleMix, &c.shearMix};
    const float setup[4] = {data.rotateMix, data.translateMix, data.scaleMix, data.shearMix};
    if (time < mFrames[0]) {
        for (int i = 0; i < 4; ++i) {
            if (blend == MixBlend_Setup)
                *mixes[i] = setup[i];
            else if (blend == MixBlend_First)
                *mixes[i] += (setup[i] - *mixes[i]) * alpha;
        }
        return;
    }
    float v[4];
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        std::copy(mFrames.end() - 4, mFrames.end(), v);
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        interpolateValues(mFrames, ENTRIES, next, percent, v);
    }
    for (int i = 0; i < 4; ++i) {
        if (blend == MixBlend_Setup)
            *mixes[i] = setup[i] + (v[i] - setup[i]) * alpha;
        else
            *mixes[i] += (v[i] - *mixes[i]) * alpha;
    }
}

void PathConstraintPositionTimeline::setFrame(size_t frame, float time, float value)
{
    mFrames[frame * ENTRIES] = time;
    mFrames[frame * ENTRIES + 1] = value;
}

float PathConstraintPositionTimeline::valueAt(float time) const
{
    if (time >= mFrames[mFrames.size() - ENTRIES])
        return mFrames.back();
    size_t next;
    const float percent = segmentPercent(time, next);
    return mFrames[next - 1] + (mFrames[next + 1] - mFrames[next - 1]) * percent;
}

std::int64_t PathConstraintPositionTimeline::getPropertyId() const
{
    return propertyId(TimelineType_PathConstraintPosition, mIndex);
}

namespace {
void mixValue(float& value, float setup, float keyed, float alpha, MixBlend blend)
{
    if (blend == MixBlend_Setup)
        value = setup + (keyed - setup) * alpha;
    else
        value += (keyed - value) * alpha;
}
void mixBeforeFirst(float& value, float setup, float alpha, MixBlend blend)
{
    if (blend == MixBlend_Setup)
        value = setup;
    else if (blend == MixBlend_First)
        value += (setup - value) * alpha;
}
}  // namespace

void PathConstraintPositionTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                           MixBlend blend, MixDirection)
{
    if (mFrames.empty())
        return;
    PathConstraint& c = *skeleton.getPathConstraints()[mIndex];
    if (!c.isActive())
        return;
    if (time < mFrames[0])
        mixBeforeFirst(c.position, c.getData().position, alpha, blend);
    else
        mixValue(c.position, c.getData().position, valueAt(time), alpha, blend);
}

std::int64_t PathConstraintSpacingTimeline::getPropertyId() const
{
    return propertyId(TimelineType_PathConstraintSpacing, mIndex);
}

void PathConstraintSpacingTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                          MixBlend blend, MixDirection)
{
    if (mFrames.empty())
        return;
    PathConstraint& c = *skeleton.getPathConstraints()[mIndex];
    if (!c.isActive())
        return;
    if (time < mFrames[0])
        mixBeforeFirst(c.spacing, c.getData().spacing, alpha, blend);
    else
        mixValue(c.spacing, c.getData().spacing, valueAt(time), alpha, blend);
}

void PathConstraintMixTimeline::setFrame(size_t frame, float time, float rotateMix, float translateMix)
{
    float* f = &mFrames[frame * ENTRIES];
    f[0] = time, f[1] = rotateMix, f[2] = translateMix;
}

std::int64_t PathConstraintMixTimeline::getPropertyId() const
{
    return propertyId(TimelineType_PathConstraintMix, mIndex);
}

void PathConstraintMixTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                      MixBlend blend, MixDirection)
{
    if (mFrames.empty())
        return;
    PathConstraint& c = *skeleton.getPathConstraints()[mIndex];
    if (!c.isActive())
        return;
    const PathConstraintData& data = c.getData();
    if (time < mFrames[0]) {
        mixBeforeFirst(c.rotateMix, data.rotateMix, alpha, blend);
        mixBeforeFirst(c.translateMix, data.translateMix, alpha, blend);
        return;
    }
    float v[2];
    if (time >= mFrames[mFrames.size() - ENTRIES]) {
        std::copy(mFrames.end() - 2, mFrames.end(), v);
    } else {
        size_t next;
        const float percent = segmentPercent(time, next);
        interpolateValues(mFrames, ENTRIES, next, percent, v);
    }
    mixValue(c.rotateMix, data.rotateMix, v[0], alpha, blend);
    mixValue(c.translateMix, data.translateMix, v[1], alpha, blend);
}

// ----------------------------------------------------------------------------------------- Animation

Animation::Animation(const String& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : mName(name), mOwnedTimelines(std::move(timelines)), mDuration(duration)
{
    for (auto& timeline : mOwnedTimelines) {
        mTimelines.push_back(timeline.get());
        mPropertyIds.insert(timeline->getPropertyId());
    }
}

Animation::~Animation() = default;

void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, Vector<Event*>* events, float alpha,
                      MixBlend blend, MixDirection direction)
{
    if (loop && mDuration != 0) {
        time = std::fmod(time, mDuration);
        if (lastTime > 0)
            lastTime = std::fmod(lastTime, mDuration);
    }
    for (Timeline* timeline : mTimelines)
        timeline->apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

}  // namespace spine
