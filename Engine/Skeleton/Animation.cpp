/*
 * Plays keyed animation onto a skeleton by writing bone, slot, constraint and draw-order state and
 * collecting events. Animation::apply wraps the time for looping and runs its timelines in order
 * on the same skeleton, so a later one mixes with what an earlier one wrote. A timeline finds its
 * target, handles the time before its first key through the setup values, and otherwise
 * interpolates between two keys and mixes the result in by alpha and blend mode. Curve timelines
 * keep their keys in one flat float array, each key being its time followed by its values.
 * Searches are binary, so the keys must be filled in with ascending times before apply is called.
 */
#include "Skeleton/Animation.h"

#include <algorithm>
#include <limits>

#include "Skeleton/Attachments.h"
#include "Skeleton/Skeleton.h"

namespace spine {

using namespace MathUtil;

// Each entry points to its parent's entry by address, and parents are defined first. Scale and
// shear hang under translate, and path spacing under path position, because they share the
// parent's keys and setFrame.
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
// The type goes above bit 40 and the index below it, so equal indexes of different types never
// collide: type 2 with index 5 gives 2 * 2^40 + 5. The cast comes before the shift because a
// 32-bit value cannot be shifted that far.
std::int64_t propertyId(TimelineType type, int index) { return (static_cast<std::int64_t>(type) << 40) + index; }

/// Index of the first key time greater than `time` in a plain list of key times.
size_t searchTimes(const Vector<float>& times, float time)
{
    return static_cast<size_t>(std::upper_bound(times.begin(), times.end(), time) - times.begin());
}

/// The bone a timeline keys, or null when it is skin-inactive (then the timeline does nothing).
Bone* activeBone(Skeleton& skeleton, int index)
{
    Bone* bone = skeleton.getBones()[index];
    return bone->isActive() ? bone : nullptr;
}

// A slot has no active state of its own here; it follows its bone. The index is not range-checked.
Slot* activeSlot(Skeleton& skeleton, int index)
{
    Slot* slot = skeleton.getSlots()[index];
    return slot->getBone().isActive() ? slot : nullptr;
}

// Same contract as activeBone, for whichever constraint list is passed in: null means the timeline
// leaves the skeleton alone.
template <typename Constraint>
Constraint* activeConstraint(Vector<Constraint*>& constraints, int index)
{
    Constraint* constraint = constraints[index];
    return constraint->isActive() ? constraint : nullptr;
}

/// Before the first key: `setup` snaps to the setup value, `first` moves toward it by alpha.
void mixBeforeFirst(float& value, float setup, float alpha, MixBlend blend)
{
    if (blend == MixBlend_Setup)
        value = setup;
    else if (blend == MixBlend_First)
        value += (setup - value) * alpha;
}

/// A keyed absolute value: `setup` mixes from the setup value, the other modes from the current one.
void mixValue(float& value, float setup, float keyed, float alpha, MixBlend blend)
{
    // Setup mode ignores the current value, so repeated calls do not accumulate. With setup 2,
    // keyed 6, current 10 and alpha 0.25 it gives 3, while the other modes give 9. Add has no
    // branch of its own and acts like replace.
    if (blend == MixBlend_Setup)
        value = setup + (keyed - setup) * alpha;
    else
        value += (keyed - value) * alpha;
}
}  // namespace

// ------------------------------------------------------------------------------------- CurveTimeline

CurveTimeline::CurveTimeline(size_t frameCount, int entries)
    : mFrames(frameCount * entries, 0.0f),
      mEntries(entries),
      mCurveTypes(frameCount, Linear),
      mCurves(frameCount * BezierSamples * 2, 0.0f)
{}

// The curve of a key shapes the stretch from that key to the next one. A frame number out of range
// is ignored, as in the two setters below.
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

// Tabulates a cubic Bezier from (0, 0) to (1, 1), where x is the share of time passed and y the
// share of change. The end points are not stored. For example, with control points (0.5, 0) and
// (1, 1) the fifth sample, t = 0.5, is x = 0.6875, y = 0.5.
void CurveTimeline::setCurve(size_t frame, float cx1, float cy1, float cx2, float cy2)
{
    if (frame >= mCurveTypes.size())
        return;
    mCurveTypes[frame] = Bezier;
    // Every key has room for its samples, Bezier or not, so the offset follows from the frame
    // number alone.
    float* samples = &mCurves[frame * BezierSamples * 2];
    for (int i = 1; i <= BezierSamples; ++i) {
        const float t = i / 10.0f, u = 1 - t;
        samples[(i - 1) * 2] = 3 * u * u * t * cx1 + 3 * u * t * t * cx2 + t * t * t;
        samples[(i - 1) * 2 + 1] = 3 * u * u * t * cy1 + 3 * u * t * t * cy2 + t * t * t;
    }
}

// Turns the share of time passed between two keys into the share of the value change to apply.
// Stepped answers 0, which holds the earlier key until the next one is reached.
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
    // The 3.8 way: a polyline through the curve sampled at t = 0.1 ... 0.9.
    const float* samples = &mCurves[frame * BezierSamples * 2];
    float prevX = 0, prevY = 0;
    for (int i = 0; i < BezierSamples; ++i) {
        const float x = samples[i * 2], y = samples[i * 2 + 1];
        // Interpolates on the line from the previous sample to this one: from (0.4, 0.2) to (0.6,
        // 0.5), a percent of 0.5 gives 0.35. The x > prevX test avoids dividing by zero when two
        // samples share an x.
        if (x >= percent)
            return x > prevX ? prevY + (y - prevY) * (percent - prevX) / (x - prevX) : y;
        prevX = x;
        prevY = y;
    }
    // Past the last sample the line runs to the implied end point (1, 1); the test again guards
    // the division.
    return prevX < 1 ? prevY + (1 - prevY) * (percent - prevX) / (1 - prevX) : 1;
}

// Gives an offset into mFrames, not a key number: the first key later than time, or the array's
// size when there is none. With 3 entries per key and times 0, 1, 2, a time of 1.5 finds key 2 and
// returns 6. A key exactly at time counts as passed, so the key in force is the one just before
// the result.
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

// Needs first key <= time < last key. Earlier, the subtraction below would wrap around; later,
// there would be no next key to read. nextFrame is handed back so that callers need not search
// again.
float CurveTimeline::segmentPercent(float time, size_t& nextFrame) const
{
    nextFrame = search(time);
    const size_t prev = nextFrame - mEntries;
    const float nextTime = mFrames[nextFrame], prevTime = mFrames[prev];
    // With keys at 1 and 3 and time 1.5 this is 1 - (-1.5 / -2) = 0.25. Dividing the offset by
    // mEntries gives the key number that the curve tables use.
    return getCurvePercent(prev / mEntries, 1 - (time - nextTime) / (prevTime - nextTime));
}

// Offset of the key in force, for values that must not be interpolated. The time must not lie
// before the first key.
size_t CurveTimeline::keyAt(float time) const
{
    const size_t last = mFrames.size() - mEntries;
    return time >= mFrames[last] ? last : search(time) - mEntries;
}

// Writes mEntries - 1 floats to out, which must have room for them; the key's time is left out.
// From the last key on its values are held, without a search for a next key. The caller has
// already ruled out times before the first key.
void CurveTimeline::valuesAt(float time, float* out) const
{
    const size_t last = mFrames.size() - mEntries;
    if (time >= mFrames[last]) {
        std::copy(mFrames.begin() + last + 1, mFrames.end(), out);
        return;
    }
    size_t next;
    const float percent = segmentPercent(time, next);
    const size_t prev = next - mEntries;
    for (int i = 1; i < mEntries; ++i)
        out[i - 1] = mFrames[prev + i] + (mFrames[next + i] - mFrames[prev + i]) * percent;
}

// Null tells mixConstraintValues to head for the setup values instead. On success the result is
// the caller's own buffer, so it lives only as long as that buffer. There must be at least one
// key.
const float* CurveTimeline::keyedValues(float time, float* out) const
{
    if (time < mFrames[0])
        return nullptr;
    valuesAt(time, out);
    return out;
}

// The frame number is not checked here, and values must hold no more than mEntries - 1 floats, or
// the copy runs into the following key.
void CurveTimeline::setKey(size_t frame, float time, std::initializer_list<float> values)
{
    float* key = &mFrames[frame * mEntries];
    key[0] = time;
    std::copy(values.begin(), values.end(), key + 1);
}

// ------------------------------------------------------------------------------------ Bone timelines

namespace {
/// One float of a bone's local pose with its setup counterpart, for the timelines that share their mixing.
template <typename Owner, float (Owner::*Get)() const, void (Owner::*Set)(float)>
struct BoneProperty {
    static float get(const Owner& bone) { return (bone.*Get)(); }
    static void set(Owner& bone, float value) { (bone.*Set)(value); }
    // Bone data is read with the same getter as the live bone, so the pose and its setup value
    // cannot get mismatched.
    static float setup(const Bone& bone) { return get(bone.getData()); }
};
using BoneX = BoneProperty<LocalPlacement, &BoneLocal::getX, &BoneLocal::setX>;
using BoneY = BoneProperty<LocalPlacement, &BoneLocal::getY, &BoneLocal::setY>;
using BoneScaleX = BoneProperty<LocalPlacement, &BoneLocal::getScaleX, &BoneLocal::setScaleX>;
using BoneScaleY = BoneProperty<LocalPlacement, &BoneLocal::getScaleY, &BoneLocal::setScaleY>;
using BoneShearX = BoneProperty<BoneLocal, &BoneLocal::getShearX, &BoneLocal::setShearX>;
using BoneShearY = BoneProperty<BoneLocal, &BoneLocal::getShearY, &BoneLocal::setShearY>;

// Reads into a local because the pose is reached through a getter and setter. In replace and add
// modes the same value is written back unchanged.
template <typename Property>
void mixBoneBeforeFirst(Bone& bone, float alpha, MixBlend blend)
{
    float value = Property::get(bone);
    mixBeforeFirst(value, Property::setup(bone), alpha, blend);
    Property::set(bone, value);
}

/// A key holding an offset from setup (translate, shear), combined with the pose by the blend mode.
template <typename Property>
void mixBoneOffset(Bone& bone, float offset, float alpha, MixBlend blend)
{
    const float current = Property::get(bone), setup = Property::setup(bone);
    // With setup 10, offset 5, current 20 and alpha 0.5, setup mode gives 12.5, first and replace
    // give 17.5 on the way to 15, and add gives 22.5. Add never looks at the setup value, because
    // the offset is already relative to it.
    switch (blend) {
        case MixBlend_Setup:
            Property::set(bone, setup + offset * alpha);
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            Property::set(bone, current + (setup + offset - current) * alpha);
            break;
        case MixBlend_Add:
            Property::set(bone, current + offset * alpha);
    }
}

/// One scale axis; `keyed` is the key times setup. With alpha < 1 the sign of the side being mixed in is
/// kept and magnitudes interpolate, so the scale never passes through 0.
float mixScaleAxis(float current, float setup, float keyed, float alpha, MixBlend blend, MixDirection direction)
{
    // At full alpha nothing of the old scale has to survive, so the key is taken with its own
    // sign.
    if (alpha == 1)
        return blend == MixBlend_Add ? current + keyed - setup : keyed;
    if (direction == MixDirection_Out) {
        if (blend == MixBlend_Add)
            return current + (keyed - setup) * alpha;
        // While mixing out, the side mixed from decides the sign: from -1 with keyed 2 and alpha
        // 0.5 gives -1.5, not 0.5.
        const float from = blend == MixBlend_Setup ? setup : current;
        return from + (std::abs(keyed) * sign(from) - from) * alpha;
    }
    // While mixing in, the key decides the sign: current -1 with keyed 2 and alpha 0.5 starts from
    // 1 and gives 1.5. The flip therefore happens at once and only the size moves gradually.
    const float keyedSign = sign(keyed);
    if (blend == MixBlend_Add)
        return std::abs(current) * keyedSign + (keyed - std::abs(setup) * keyedSign) * alpha;
    const float from = std::abs(blend == MixBlend_Setup ? setup : current) * keyedSign;
    return from + (keyed - from) * alpha;
}
}  // namespace

void RotateTimeline::setFrame(size_t frame, float time, float degrees) { setKey(frame, time, {degrees}); }

// Interpolates the angle apart from valuesAt because the difference between two keys is wrapped
// before it is scaled by percent. The keys themselves are not wrapped, so the result can continue
// beyond one turn. From the last key on, that key's angle is returned as stored.
float RotateTimeline::valueAt(float time) const
{
    if (time >= mFrames[mFrames.size() - ENTRIES])
        return mFrames[mFrames.size() - 1];
    size_t next;
    const float percent = segmentPercent(time, next);
    const float prevRotation = mFrames[next - ENTRIES + 1];
    return prevRotation + wrapDegrees(mFrames[next + 1] - prevRotation) * percent;
}

// The keys hold degrees relative to the setup rotation. Differences are wrapped rather than whole
// angles, so mixing follows the wrapped turn from the current rotation to the target.
void RotateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                           MixDirection)
{
    Bone* bone = mFrames.empty() ? nullptr : activeBone(skeleton, mIndex);
    if (!bone)
        return;
    const float setup = bone->getData().getRotation();
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup)
            bone->setRotation(setup);
        else if (blend == MixBlend_First)
            bone->setRotation(bone->getRotation() + wrapDegrees(setup - bone->getRotation()) * alpha);
        return;
    }
    // On the last key in setup mode the stored angle is used unwrapped, so a key holding more than
    // a full turn keeps it.
    const bool last = time >= mFrames[mFrames.size() - ENTRIES];
    float r = valueAt(time);
    switch (blend) {
        case MixBlend_Setup:
            bone->setRotation(setup + (last ? r : wrapDegrees(r)) * alpha);
            break;
        case MixBlend_First:
        case MixBlend_Replace:
            // Turns the keyed offset into the wrapped distance from the current rotation to the
            // target, after which the add step below serves all three modes.
            r = wrapDegrees(r + setup - bone->getRotation());
            [[fallthrough]];
        case MixBlend_Add:
            bone->setRotation(bone->getRotation() + r * alpha);
    }
}

void TranslateTimeline::setFrame(size_t frame, float time, float x, float y) { setKey(frame, time, {x, y}); }

// Shared by translate and shear, whose keys are both x, y offsets from setup; the template
// arguments choose which pair of bone values is touched. Each axis is mixed on its own.
template <typename PropertyX, typename PropertyY>
void TranslateTimeline::applyOffsets(Skeleton& skeleton, float time, float alpha, MixBlend blend)
{
    Bone* bone = mFrames.empty() ? nullptr : activeBone(skeleton, mIndex);
    if (!bone)
        return;
    if (time < mFrames[0]) {
        mixBoneBeforeFirst<PropertyX>(*bone, alpha, blend);
        mixBoneBeforeFirst<PropertyY>(*bone, alpha, blend);
        return;
    }
    float offset[2];
    valuesAt(time, offset);
    mixBoneOffset<PropertyX>(*bone, offset[0], alpha, blend);
    mixBoneOffset<PropertyY>(*bone, offset[1], alpha, blend);
}

void TranslateTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                              MixDirection)
{
    applyOffsets<BoneX, BoneY>(skeleton, time, alpha, blend);
}

// Overridden because the key layout is inherited from translate; a separate type keeps shear and
// translate on one bone from counting as the same property.
std::int64_t ShearTimeline::getPropertyId() const { return propertyId(TimelineType_Shear, mIndex); }

void ShearTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection)
{
    applyOffsets<BoneShearX, BoneShearY>(skeleton, time, alpha, blend);
}

std::int64_t ScaleTimeline::getPropertyId() const { return propertyId(TimelineType_Scale, mIndex); }

// Has its own body because its keys are factors on the setup scale, not offsets, and because the
// mix direction decides whose sign wins. A key of 1.5 on a setup scale of 2 aims at 3.
void ScaleTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection direction)
{
    Bone* bone = mFrames.empty() ? nullptr : activeBone(skeleton, mIndex);
    if (!bone)
        return;
    if (time < mFrames[0]) {
        mixBoneBeforeFirst<BoneScaleX>(*bone, alpha, blend);
        mixBoneBeforeFirst<BoneScaleY>(*bone, alpha, blend);
        return;
    }
    float scale[2];
    valuesAt(time, scale);
    const BoneData& data = bone->getData();
    bone->setScaleX(
        mixScaleAxis(bone->getScaleX(), data.getScaleX(), scale[0] * data.getScaleX(), alpha, blend, direction));
    bone->setScaleY(
        mixScaleAxis(bone->getScaleY(), data.getScaleY(), scale[1] * data.getScaleY(), alpha, blend, direction));
}

// ------------------------------------------------------------------------------------ Slot timelines

namespace {
/// Moves `color` toward the keyed rgba (absolute, not multiplied); `setup` mixes from the setup colour.
void mixColor(Color& color, const Color& setup, const float* rgba, float alpha, MixBlend blend)
{
    // Full alpha overwrites the colour in every blend mode, add included; there is no additive
    // form for colours.
    if (alpha == 1) {
        color.set(rgba[0], rgba[1], rgba[2], rgba[3]);
        return;
    }
    // Replacing the colour first lets the four lines below start from setup in this mode and from
    // the current colour in the others.
    if (blend == MixBlend_Setup)
        color = setup;
    color.r += (rgba[0] - color.r) * alpha;
    color.g += (rgba[1] - color.g) * alpha;
    color.b += (rgba[2] - color.b) * alpha;
    color.a += (rgba[3] - color.a) * alpha;
}

/// The dark colour has no alpha of its own: its alpha stays as it is.
void mixDarkColor(Color& dark, const Color& setup, const float* rgb, float alpha, MixBlend blend)
{
    // Kept aside because setup mode assigns the whole setup colour, alpha included, inside
    // mixColor. Passing the same alpha as the target would not be enough on its own.
    const float darkAlpha = dark.a;
    const float rgba[4] = {rgb[0], rgb[1], rgb[2], darkAlpha};
    mixColor(dark, setup, rgba, alpha, blend);
    dark.a = darkAlpha;
}

/// Before the first key: `setup` snaps to the setup colour, `first` moves toward it by alpha.
void mixColorBeforeFirst(Color& color, const Color& setup, float alpha, MixBlend blend)
{
    if (blend == MixBlend_Setup) {
        color = setup;
    } else if (blend == MixBlend_First) {
        // Setup is passed as the keyed colour too, which makes the ordinary mix move toward it.
        // Replace and add leave the colour alone before the first key.
        const float rgba[4] = {setup.r, setup.g, setup.b, setup.a};
        mixColor(color, setup, rgba, alpha, MixBlend_First);
    }
}
}  // namespace

void ColorTimeline::setFrame(size_t frame, float time, float r, float g, float b, float a)
{
    setKey(frame, time, {r, g, b, a});
}

void ColorTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                          MixDirection)
{
    Slot* slot = mFrames.empty() ? nullptr : activeSlot(skeleton, mIndex);
    if (!slot)
        return;
    const Color& setup = slot->getData().getColor();
    if (time < mFrames[0]) {
        mixColorBeforeFirst(slot->getColor(), setup, alpha, blend);
        return;
    }
    float rgba[4];
    valuesAt(time, rgba);
    mixColor(slot->getColor(), setup, rgba, alpha, blend);
}

void TwoColorTimeline::setFrame(size_t frame, float time, float r, float g, float b, float a, float r2, float g2,
                                float b2)
{
    setKey(frame, time, {r, g, b, a, r2, g2, b2});
}

void TwoColorTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                             MixDirection)
{
    Slot* slot = mFrames.empty() ? nullptr : activeSlot(skeleton, mIndex);
    if (!slot)
        return;
    const Color& setupLight = slot->getData().getColor();
    const Color& setupDark = slot->getData().getDarkColor();
    Color& dark = slot->getDarkColor();
    if (time < mFrames[0]) {
        mixColorBeforeFirst(slot->getColor(), setupLight, alpha, blend);
        // mixDarkColor changes the colour in any mode, so replace and add have to be kept out
        // here. Setup passes 1 as alpha to snap at once, matching the light colour.
        if (blend == MixBlend_Setup || blend == MixBlend_First) {
            const float rgb[3] = {setupDark.r, setupDark.g, setupDark.b};
            mixDarkColor(dark, setupDark, rgb, blend == MixBlend_Setup ? 1.0f : alpha, blend);
        }
        return;
    }
    float values[7];
    valuesAt(time, values);
    mixColor(slot->getColor(), setupLight, values, alpha, blend);
    // The first four values are the light rgba; the dark rgb follows at index 4.
    mixDarkColor(dark, setupDark, values + 4, alpha, blend);
}

AttachmentTimeline::AttachmentTimeline(size_t frameCount, int slotIndex)
    : mSlotIndex(slotIndex), mFrames(frameCount, 0.0f), mNames(frameCount)
{}

// Both arrays share the frame index, so a key's time and name are stored together. An empty name
// is a key that hides the attachment.
void AttachmentTimeline::setFrame(size_t frame, float time, const String& attachmentName)
{
    mFrames[frame] = time;
    mNames[frame] = attachmentName;
}

std::int64_t AttachmentTimeline::getPropertyId() const { return propertyId(TimelineType_Attachment, mSlotIndex); }

// Attachments switch whole, so alpha plays no part. When mixing out, the key is not applied; setup
// mode puts the setup attachment back and the other modes keep what is shown.
void AttachmentTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float, MixBlend blend,
                               MixDirection direction)
{
    Slot* slot = mFrames.empty() ? nullptr : activeSlot(skeleton, mSlotIndex);
    if (!slot)
        return;
    auto show = [&](const String& name) {
        slot->setAttachment(name.empty() ? nullptr : skeleton.getAttachment(mSlotIndex, name));
    };
    if (direction == MixDirection_Out) {
        if (blend == MixBlend_Setup)
            show(slot->getData().getAttachmentName());
        return;
    }
    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup || blend == MixBlend_First)
            show(slot->getData().getAttachmentName());
        return;
    }
    // The time is at or after the first key here, so the search gives at least 1. With keys at 0,
    // 0.5 and 1, a time of 0.7 gives 2, and key 1 is shown.
    show(mNames[searchTimes(mFrames, time) - 1]);
}

// ------------------------------------------------------------------------------------------- Deform

DeformTimeline::DeformTimeline(size_t frameCount, int slotIndex, VertexAttachment* attachment)
    : CurveTimeline(frameCount, 1), mSlotIndex(slotIndex), mAttachment(attachment), mVertices(frameCount)
{}

// Every key should hold the same number of floats: apply takes the count from the first key and
// uses it for all of them.
void DeformTimeline::setFrame(size_t frame, float time, Vector<float> vertices)
{
    mFrames[frame] = time;
    mVertices[frame] = std::move(vertices);
}

// The attachment is part of the identity because one slot can have deform keys for several
// attachments. Attachment id 3 on slot 5 adds 3 * 256 + 5 = 773 to the type's part.
std::int64_t DeformTimeline::getPropertyId() const
{
    return (static_cast<std::int64_t>(TimelineType_Deform) << 40) +
           (static_cast<std::int64_t>(mAttachment->getId()) << 8) + mSlotIndex;
}

// Mixes the keyed vertices into the slot's deform array. Without weights, the array and the keys
// hold whole vertex positions, so setup positions enter the mix; with weights they hold offsets,
// for which setup is simply 0. That is why nearly each step below comes in two forms.
void DeformTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                           MixDirection)
{
    Slot* activeTarget = mFrames.empty() ? nullptr : activeSlot(skeleton, mSlotIndex);
    if (!activeTarget)
        return;
    Slot& slot = *activeTarget;
    Attachment* slotAttachment = slot.getAttachment();
    if (!slotAttachment || !slotAttachment->getRTTI().instanceOf(VertexAttachment::rtti))
        return;
    auto* vertexAttachment = static_cast<VertexAttachment*>(slotAttachment);
    // The slot may be showing another attachment by now. The keys apply only if the shown one
    // takes its deform from the attachment they were made for.
    if (vertexAttachment->getDeformAttachment() != mAttachment)
        return;

    Vector<float>& deform = slot.getDeform();
    // An empty array means the slot is undeformed, so there is no current shape to mix from and
    // the setup shape is the starting point whatever mode was asked for.
    if (deform.empty())
        blend = MixBlend_Setup;
    const size_t count = mVertices[0].size();
    const bool weighted = !vertexAttachment->getBones().empty();
    const Vector<float>& setup = vertexAttachment->getVertices();
    // Protects the loops below, which index the keys and, without weights, the setup vertices up
    // to count.
    if (count != vertexAttachment->getDeformLength() || (!weighted && setup.size() < count))
        return;

    if (time < mFrames[0]) {
        if (blend == MixBlend_Setup) {
            deform.clear();
        } else if (blend == MixBlend_First) {
            // Being fully back at setup is stored as an empty array, the same state that the setup
            // branch leaves.
            if (alpha == 1) {
                deform.clear();
                return;
            }
            // Otherwise the shape moves part of the way. With alpha 0.25, a position goes a
            // quarter of the distance to setup, and a weighted offset shrinks to 0.75 of itself.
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
    // A pointer, so that holding the last key needs no copy; keyed is filled only when two keys
    // are blended and must outlive the pointer.
    const Vector<float>* target;
    if (time >= mFrames.back()) {
        target = &mVertices.back();
    } else {
        // This timeline has one entry per key, the time, so the offset from the search is also the
        // key number and indexes mVertices directly.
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
            // Positions must lose their setup part before being added, or it would count twice:
            // current 12, setup 10 and key 14 give 16.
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
            // With setup 10, key 14 and alpha 0.25 a position becomes 11; a weighted offset of 4
            // becomes 1. The old contents of the array do not matter here.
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

// Takes ownership and uses the event's own time as the key time. The time is read before the move,
// after which event is null; it must not be null on entry.
void EventTimeline::setFrame(size_t frame, std::unique_ptr<Event> event)
{
    mFrames[frame] = event->getTime();
    mEvents[frame] = std::move(event);
}

// The pointers are borrowed from the timeline and stay valid only while it keeps those events.
// Frames that were never set appear as null.
Vector<Event*> EventTimeline::getEvents() const
{
    Vector<Event*> events;
    for (const auto& event : mEvents)
        events.push_back(event.get());
    return events;
}

// Collects the events with lastTime < key time <= time, so playing on in steps reports each one
// once. Alpha, blend and direction have no influence. The pointers added to events still belong to
// this timeline.
void EventTimeline::apply(Skeleton& skeleton, float lastTime, float time, Vector<Event*>* events, float alpha,
                          MixBlend blend, MixDirection direction)
{
    if (!events || mFrames.empty())
        return;
    if (lastTime > time) {
        // The loop wrapped: the tail of the previous iteration, then the head of this one.
        apply(skeleton, lastTime, std::numeric_limits<float>::max(), events, alpha, blend, direction);
        // Lies before a key at 0, so an event at the very start fires again in each loop. With
        // keys at 0, 0.5 and 0.95, going from 0.9 to 0.1 reports 0.95 and then 0.
        lastTime = -1;
    } else if (lastTime >= mFrames.back()) {
        return;
    }
    if (time < mFrames[0])
        return;
    // The search skips a key exactly at lastTime, because the previous call already reported it.
    size_t frame = lastTime < mFrames[0] ? 0 : searchTimes(mFrames, lastTime);
    for (; frame < mFrames.size() && time >= mFrames[frame]; ++frame)
        events->push_back(mEvents[frame].get());
}

DrawOrderTimeline::DrawOrderTimeline(size_t frameCount, size_t) : mFrames(frameCount, 0.0f), mDrawOrders(frameCount) {}

// An empty drawOrder stands for the setup order. Otherwise it needs one valid slot index per slot.
void DrawOrderTimeline::setFrame(size_t frame, float time, Vector<int> drawOrder)
{
    mFrames[frame] = time;
    mDrawOrders[frame] = std::move(drawOrder);
}

// Like attachments, the order switches whole and ignores alpha. The slot list itself is never
// reordered; it serves as the setup order, and only the separate draw list changes.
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
    // A list whose length does not match the skeleton cannot be applied position by position, so
    // the setup order is used instead.
    if (order.empty() || order.size() != slots.size()) {
        drawOrder = slots;
        return;
    }
    drawOrder.resize(slots.size());
    // Entry i names the slot drawn at place i: an order of 2, 0, 1 draws slot 2 first, then slots
    // 0 and 1.
    for (size_t i = 0; i < order.size(); ++i)
        drawOrder[i] = slots[order[i]];
}

// ------------------------------------------------------------------------------ Constraint timelines

namespace {
/// Mixes several constraint floats at once: toward the keyed values, or toward setup when `keyed` is null
/// (before the first key).
template <size_t Count>
void mixConstraintValues(float* const (&values)[Count], const float (&setup)[Count], const float* keyed, float alpha,
                         MixBlend blend)
{
    // The same index picks the target, its setup value and its keyed value, so callers must list
    // all three in the order setFrame stores them. Count is deduced from the first two arrays;
    // keyed must supply as many floats.
    for (size_t i = 0; i < Count; ++i) {
        if (keyed)
            mixValue(*values[i], setup[i], keyed[i], alpha, blend);
        else
            mixBeforeFirst(*values[i], setup[i], alpha, blend);
    }
}
}  // namespace

// The bend direction and both flags are stored as floats to fit the common key layout, and apply
// converts them back.
void IkConstraintTimeline::setFrame(size_t frame, float time, float mix, float softness, int bendDirection,
                                    bool compress, bool stretch)
{
    setKey(frame, time,
           {mix, softness, static_cast<float>(bendDirection), compress ? 1.0f : 0.0f, stretch ? 1.0f : 0.0f});
}

void IkConstraintTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha, MixBlend blend,
                                 MixDirection direction)
{
    IkConstraint* c = mFrames.empty() ? nullptr : activeConstraint(skeleton.getIkConstraints(), mIndex);
    if (!c)
        return;
    const IkConstraintData& data = c->getData();
    auto setupFlags = [&] {
        c->bendDirection = data.getBendDirection();
        c->compress = data.getCompress();
        c->stretch = data.getStretch();
    };
    // Leaving early for replace and add keeps setupFlags from resetting the flags in modes where
    // the two mixes would stay untouched.
    if (time < mFrames[0]) {
        if (blend != MixBlend_Setup && blend != MixBlend_First)
            return;
        mixBeforeFirst(c->mix, data.getMix(), alpha, blend);
        mixBeforeFirst(c->softness, data.getSoftness(), alpha, blend);
        setupFlags();
        return;
    }
    // The time is not returned, hence one less than ENTRIES. Only the first two results are used,
    // since a value halfway between two flags means nothing.
    float keyed[ENTRIES - 1];
    valuesAt(time, keyed);
    mixValue(c->mix, data.getMix(), keyed[0], alpha, blend);
    mixValue(c->softness, data.getSoftness(), keyed[1], alpha, blend);
    // Bend, compress and stretch do not interpolate: the key in force holds them, except while mixing out.
    if (direction == MixDirection_Out) {
        if (blend == MixBlend_Setup)
            setupFlags();
        return;
    }
    // The offsets count from the key's time at 0, with mix at 1 and softness at 2. The flags take
    // effect in full whatever alpha is.
    const size_t key = keyAt(time);
    c->bendDirection = static_cast<int>(mFrames[key + 3]);
    c->compress = mFrames[key + 4] != 0;
    c->stretch = mFrames[key + 5] != 0;
}

void TransformConstraintTimeline::setFrame(size_t frame, float time, float rotateMix, float translateMix,
                                           float scaleMix, float shearMix)
{
    setKey(frame, time, {rotateMix, translateMix, scaleMix, shearMix});
}

void TransformConstraintTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                        MixBlend blend, MixDirection)
{
    TransformConstraint* c = mFrames.empty() ? nullptr : activeConstraint(skeleton.getTransformConstraints(), mIndex);
    if (!c)
        return;
    const TransformConstraintData& data = c->getData();
    // Pointers to the live values let the shared helper write straight into the constraint.
    float* const mixes[4] = {&c->rotateMix, &c->translateMix, &c->scaleMix, &c->shearMix};
    const float setup[4] = {data.rotateMix, data.translateMix, data.scaleMix, data.shearMix};
    float keyed[4];
    mixConstraintValues(mixes, setup, keyedValues(time, keyed), alpha, blend);
}

void PathConstraintPositionTimeline::setFrame(size_t frame, float time, float value) { setKey(frame, time, {value}); }

// The two member pointers name the live value and its setup counterpart, which lets the spacing
// timeline reuse this body. They must refer to the same quantity, or the mix would head for the
// wrong setup value.
void PathConstraintPositionTimeline::applyTo(Skeleton& skeleton, float time, float alpha, MixBlend blend,
                                             float PathConstraint::*value, float PathConstraintData::*setup)
{
    PathConstraint* c = mFrames.empty() ? nullptr : activeConstraint(skeleton.getPathConstraints(), mIndex);
    if (!c)
        return;
    float* const values[1] = {&(c->*value)};
    const float setups[1] = {c->getData().*setup};
    float keyed[1];
    mixConstraintValues(values, setups, keyedValues(time, keyed), alpha, blend);
}

void PathConstraintPositionTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                           MixBlend blend, MixDirection)
{
    applyTo(skeleton, time, alpha, blend, &PathConstraint::position, &PathConstraintData::position);
}

// Needs its own type for the same reason as shear: position and spacing of one constraint are
// separate properties.
std::int64_t PathConstraintSpacingTimeline::getPropertyId() const
{
    return propertyId(TimelineType_PathConstraintSpacing, mIndex);
}

void PathConstraintSpacingTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                          MixBlend blend, MixDirection)
{
    applyTo(skeleton, time, alpha, blend, &PathConstraint::spacing, &PathConstraintData::spacing);
}

void PathConstraintMixTimeline::setFrame(size_t frame, float time, float rotateMix, float translateMix)
{
    setKey(frame, time, {rotateMix, translateMix});
}

// Both mixes share one key and one curve, so they change in step between keys. If the time is
// before the first key, they fall back to the constraint's setup mixes.
void PathConstraintMixTimeline::apply(Skeleton& skeleton, float, float time, Vector<Event*>*, float alpha,
                                      MixBlend blend, MixDirection)
{
    PathConstraint* c = mFrames.empty() ? nullptr : activeConstraint(skeleton.getPathConstraints(), mIndex);
    if (!c)
        return;
    const PathConstraintData& data = c->getData();
    float* const mixes[2] = {&c->rotateMix, &c->translateMix};
    const float setup[2] = {data.rotateMix, data.translateMix};
    float keyed[2];
    mixConstraintValues(mixes, setup, keyedValues(time, keyed), alpha, blend);
}

// ----------------------------------------------------------------------------------------- Animation

Animation::Animation(const String& name, std::vector<std::unique_ptr<Timeline>> timelines, float duration)
    : mName(name), mOwnedTimelines(std::move(timelines)), mDuration(duration)
{
    // mTimelines holds plain pointers in the same order as the owning list, which fixes the order
    // of application. Timelines that key the same property of the same target collapse to one id
    // in the set.
    for (auto& timeline : mOwnedTimelines) {
        mTimelines.push_back(timeline.get());
        mPropertyIds.insert(timeline->getPropertyId());
    }
}

Animation::~Animation() = default;

// The caller passes the time of the previous call as lastTime, which matters only to event
// timelines here. Without loop, times beyond the duration go through unchanged and the last keys
// are held.
void Animation::apply(Skeleton& skeleton, float lastTime, float time, bool loop, Vector<Event*>* events, float alpha,
                      MixBlend blend, MixDirection direction)
{
    // A duration of 0 is left out because fmod by zero gives NaN.
    if (loop && mDuration != 0) {
        // Both times are wrapped separately, so a step across the end shows up as lastTime > time.
        // With duration 1, going from 0.9 to 1.1 becomes 0.9 to 0.1, which EventTimeline reads as
        // a wrap. A negative lastTime stays as it is, so events at time 0 still fire on the first
        // call.
        time = std::fmod(time, mDuration);
        if (lastTime > 0)
            lastTime = std::fmod(lastTime, mDuration);
    }
    for (Timeline* timeline : mTimelines)
        timeline->apply(skeleton, lastTime, time, events, alpha, blend, direction);
}

}  // namespace spine
