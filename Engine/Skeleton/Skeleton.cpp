/*
 * Poses a bone hierarchy and works out the order in which bones and constraints must update. The
 * Skeleton constructor builds bones, slots and constraints from SkeletonData, then updateCache
 * turns constraint orders and the current skin into mUpdateCache, a flat list that
 * updateWorldTransform runs front to back. A bone combines its local pose with its parent's
 * finished world matrix, so parents must come before children in that list. Slots resolve
 * attachments through the current skin first and the default skin second. Changing the skin
 * rebuilds the list, because a skin can activate bones and constraints.
 */
#include "Skeleton/Skeleton.h"

#include <algorithm>
#include <limits>

#include "Skeleton/Attachments.h"

namespace spine {

using namespace MathUtil;

// ---------------------------------------------------------------------------------------------- Bone

Bone::Bone(BoneData& data, Skeleton& skeleton, Bone* parent) : mData(data), mSkeleton(skeleton), mParent(parent)
{
    setToSetupPose();
}

// Starts from the local pose, not the applied one, so changes made straight to the world matrix
// since the last update are replaced.
void Bone::update() { updateWorldTransform(mX, mY, mRotation, mScaleX, mScaleY, mShearX, mShearY); }

void Bone::updateWorldTransform() { update(); }

// A root bone gets the skeleton's scale and position in place of a parent, which lets
// updateAppliedTransform invert roots and children with the same formula.
void Bone::getParentMatrix(float& pa, float& pb, float& pc, float& pd, float& pwx, float& pwy) const
{
    if (mParent) {
        pa = mParent->mA, pb = mParent->mB, pc = mParent->mC, pd = mParent->mD;
        pwx = mParent->mWorldX, pwy = mParent->mWorldY;
    } else {
        pa = mSkeleton.getScaleX(), pb = 0, pc = 0, pd = mSkeleton.getScaleY();
        pwx = mSkeleton.getX(), pwy = mSkeleton.getY();
    }
}

// Builds the world matrix whose columns are the bone's axes: (mA, mC) is the x axis and (mB, mD)
// the y axis. An unscaled root at rotation 90 in an unscaled skeleton gives mA = 0, mC = 1, mB =
// -1, mD = 0. The parent must already be up to date.
void Bone::updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX,
                                float shearY)
{
    // The arguments are kept as the applied pose, separate from the local pose in mX, mRotation
    // and so on, which stays untouched.
    mAX = x, mAY = y, mARotation = rotation, mAScaleX = scaleX, mAScaleY = scaleY, mAShearX = shearX, mAShearY = shearY;
    mAppliedValid = true;

    const float sx = mSkeleton.getScaleX(), sy = mSkeleton.getScaleY();
    // Skeleton scale enters at the root: sx multiplies the X row and sy the Y row, so negative
    // values mirror the whole figure.
    if (!mParent) {
        mA = cosDeg(rotation + shearX) * scaleX * sx;
        mB = cosDeg(rotation + 90 + shearY) * scaleY * sx;
        mC = sinDeg(rotation + shearX) * scaleX * sy;
        mD = sinDeg(rotation + 90 + shearY) * scaleY * sy;
        mWorldX = x * sx + mSkeleton.getX();
        mWorldY = y * sy + mSkeleton.getY();
        return;
    }

    // Local copies, because the NoRotationOrReflection case rewrites them and the parent must not
    // change.
    float pa = mParent->mA, pb = mParent->mB, pc = mParent->mC, pd = mParent->mD;
    mWorldX = pa * x + pb * y + mParent->mWorldX;
    mWorldY = pc * x + pd * y + mParent->mWorldY;

    switch (mData.getTransformMode()) {
        // Parent matrix times local matrix. The early return matters: the parent already carries
        // the skeleton scale, and the multiplication after the switch would apply it twice.
        case TransformMode_Normal: {
            const float la = cosDeg(rotation + shearX) * scaleX, lb = cosDeg(rotation + 90 + shearY) * scaleY;
            const float lc = sinDeg(rotation + shearX) * scaleX, ld = sinDeg(rotation + 90 + shearY) * scaleY;
            mA = pa * la + pb * lc;
            mB = pa * lb + pb * ld;
            mC = pc * la + pd * lc;
            mD = pc * lb + pd * ld;
            return;
        }
        case TransformMode_OnlyTranslation:
            mA = cosDeg(rotation + shearX) * scaleX;
            mB = cosDeg(rotation + 90 + shearY) * scaleY;
            mC = sinDeg(rotation + shearX) * scaleX;
            mD = sinDeg(rotation + 90 + shearY) * scaleY;
            break;
        // Cancels the parent's rotation by subtracting it from the bone's angles. With a parent
        // turned 90 degrees (pa = 0, pb = -1, pc = 1, pd = 0) and a bone at rotation 0, rx is -90
        // and ry is 0, and the result is the identity matrix.
        case TransformMode_NoRotationOrReflection: {
            float s = pa * pa + pc * pc, parentRotation;
            if (s > 0.0001f) {
                // The absolute determinant drops the parent's reflection. The y axis is then
                // rebuilt as the x axis turned by 90 degrees and scaled by s.
                s = std::abs(pa * pd - pb * pc) / s;
                pa /= sx;
                pc /= sy;
                pb = pc * s;
                pd = pa * s;
                parentRotation = atan2Deg(pc, pa);
            } else {
                // The parent's x axis has almost no length here, so the angle is taken from its y
                // axis.
                pa = 0;
                pc = 0;
                parentRotation = 90 - atan2Deg(pd, pb);
            }
            const float rx = rotation + shearX - parentRotation, ry = rotation + shearY - parentRotation + 90;
            const float la = cosDeg(rx) * scaleX, lb = cosDeg(ry) * scaleY;
            const float lc = sinDeg(rx) * scaleX, ld = sinDeg(ry) * scaleY;
            mA = pa * la - pb * lc;
            mB = pa * lb - pb * ld;
            mC = pc * la + pd * lc;
            mD = pc * lb + pd * ld;
            break;
        }
        // Sends the bone's direction through the parent matrix and normalises it, so the parent's
        // rotation survives but its scale does not.
        case TransformMode_NoScale:
        case TransformMode_NoScaleOrReflection: {
            const float cosine = cosDeg(rotation), sine = sinDeg(rotation);
            // Skeleton scale is divided out before measuring the length, since the multiplication
            // after the switch puts it back.
            float za = (pa * cosine + pb * sine) / sx, zc = (pc * cosine + pd * sine) / sy;
            float s = std::sqrt(za * za + zc * zc);
            if (s > 0.00001f) {
                za /= s;
                zc /= s;
            }
            s = std::sqrt(za * za + zc * zc);
            // NoScale keeps a reflection that comes from the parent bones, so s turns negative and
            // flips the second axis. A negative determinant with sx = 1 and sy = 1 flips it; with
            // sx = -1 and sy = 1 the skeleton itself explains the sign, and s stays positive.
            if (mData.getTransformMode() == TransformMode_NoScale && (pa * pd - pb * pc < 0) != ((sx < 0) != (sy < 0)))
                s = -s;
            // The second axis is perpendicular to the first: its angle plus a quarter turn.
            const float r = Pi / 2 + std::atan2(zc, za);
            const float zb = std::cos(r) * s, zd = std::sin(r) * s;
            // Rotation is already contained in za and zc, so the local matrix holds shear and
            // scale alone.
            const float la = cosDeg(shearX) * scaleX, lb = cosDeg(90 + shearY) * scaleY;
            const float lc = sinDeg(shearX) * scaleX, ld = sinDeg(90 + shearY) * scaleY;
            mA = za * la + zb * lc;
            mB = za * lb + zb * ld;
            mC = zc * la + zd * lc;
            mD = zc * lb + zd * ld;
            break;
        }
    }
    // Reached by the modes that left the skeleton scale out or divided it away.
    mA *= sx;
    mB *= sx;
    mC *= sy;
    mD *= sy;
}

// Resets the local pose alone; the world matrix keeps its old values until the next update.
void Bone::setToSetupPose()
{
    mX = mData.getX();
    mY = mData.getY();
    mRotation = mData.getRotation();
    mScaleX = mData.getScaleX();
    mScaleY = mData.getScaleY();
    mShearX = mData.getShearX();
    mShearY = mData.getShearY();
}

// Derives the applied pose back from the world matrix, for use after that matrix was changed
// directly. It multiplies by the inverse of the parent matrix, so the parent's world values must
// be current.
void Bone::updateAppliedTransform()
{
    mAppliedValid = true;
    float pa, pb, pc, pd, pwx, pwy;
    getParentMatrix(pa, pb, pc, pd, pwx, pwy);
    float det = pa * pd - pb * pc;
    // A parent scaled to zero on an axis has no inverse; the tiny determinant avoids dividing by
    // zero.
    if (det == 0)
        det = 0.000001f;
    const float pid = 1 / det;
    const float dx = mWorldX - pwx, dy = mWorldY - pwy;
    mAX = (dx * pd - dy * pb) * pid;
    mAY = (dy * pa - dx * pc) * pid;
    const float ia = pid * pd, id = pid * pa, ib = pid * pb, ic = pid * pc;
    const float ra = ia * mA - ib * mC, rb = ia * mB - ib * mD, rc = id * mC - ic * mA, rd = id * mD - ic * mB;
    // Rotation and x shear both turn the x axis and cannot be told apart afterwards, so the whole
    // angle goes to rotation: rotation 30 with shear 10 comes back as rotation 40 with shear 0.
    mAShearX = 0;
    mAScaleX = std::sqrt(ra * ra + rc * rc);
    if (mAScaleX > 0.0001f) {
        const float rdet = ra * rd - rb * rc;
        mAScaleY = rdet / mAScaleX;
        mAShearY = atan2Deg(ra * rb + rc * rd, rdet);
        mARotation = atan2Deg(rc, ra);
    } else {
        mAScaleX = 0;
        mAScaleY = std::sqrt(rb * rb + rd * rd);
        mAShearY = 0;
        mARotation = 90 - atan2Deg(rd, rb);
    }
}

// Inverts the bone's matrix. For a bone at world (10, 0) with mA = mD = 2 and mB = mC = 0, the
// world point (14, 6) becomes local (2, 3); localToWorld maps it back.
void Bone::worldToLocal(float worldX, float worldY, float& outLocalX, float& outLocalY) const
{
    float det = mA * mD - mB * mC;
    if (det == 0)
        det = 0.000001f;
    const float invDet = 1 / det;
    const float x = worldX - mWorldX, y = worldY - mWorldY;
    outLocalX = (x * mD - y * mB) * invDet;
    outLocalY = (y * mA - x * mC) * invDet;
}

void Bone::localToWorld(float localX, float localY, float& outWorldX, float& outWorldY) const
{
    outWorldX = localX * mA + localY * mB + mWorldX;
    outWorldY = localX * mC + localY * mD + mWorldY;
}

// Runs the direction through the inverse matrix, then adds the bone's own rotation, so the result
// is comparable with mRotation. For an unscaled root at rotation 30, world angle 50 gives 20 + 30
// = 50.
float Bone::worldToLocalRotation(float worldRotation) const
{
    const float s = sinDeg(worldRotation), c = cosDeg(worldRotation);
    return atan2Deg(mA * s - mC * c, mD * c - mB * s) + mRotation - mShearX;
}

float Bone::localToWorldRotation(float localRotation) const
{
    // Undoes the offset that worldToLocalRotation adds, leaving an angle relative to the bone's
    // own axes.
    localRotation -= mRotation - mShearX;
    const float s = sinDeg(localRotation), c = cosDeg(localRotation);
    return atan2Deg(c * mC + s * mD, c * mA + s * mB);
}

void Bone::rotateWorld(float degrees)
{
    // Copies are needed because mA and mB are overwritten before the mC and mD rows read the old
    // values.
    const float a = mA, b = mB, c = mC, d = mD;
    const float cosine = cosDeg(degrees), sine = sinDeg(degrees);
    mA = cosine * a - sine * c;
    mB = cosine * b - sine * d;
    mC = sine * a + cosine * c;
    mD = sine * b + cosine * d;
    // The applied pose no longer matches the matrix; updateAppliedTransform recomputes it and sets
    // the flag again. The world position is not affected.
    mAppliedValid = false;
}

// ---------------------------------------------------------------------------------------------- Slot

Slot::Slot(SlotData& data, Bone& bone) : mData(data), mBone(bone)
{
    // No attachment is chosen yet; the Skeleton constructor does that through setSlotsToSetupPose
    // once its slots exist.
    mColor = data.getColor();
    mDarkColor = data.getDarkColor();
}

Skeleton& Slot::getSkeleton() const { return mBone.getSkeleton(); }

void Slot::setToSetupPose()
{
    mColor = mData.getColor();
    mDarkColor = mData.getDarkColor();
    if (mData.getAttachmentName().empty()) {
        setAttachment(nullptr);
    } else {
        // Cleared first so that setAttachment does not return early when the same attachment is
        // found again. The old deform is then dropped and the attachment time restarts.
        mAttachment = nullptr;
        setAttachment(getSkeleton().getAttachment(mData.getIndex(), mData.getAttachmentName()));
    }
}

void Slot::setAttachment(Attachment* attachment)
{
    // Setting the current attachment again keeps its deform and its time.
    if (attachment == mAttachment)
        return;
    auto* newVertices = attachment && attachment->getRTTI().instanceOf(VertexAttachment::rtti)
                            ? static_cast<VertexAttachment*>(attachment)
                            : nullptr;
    auto* oldVertices = mAttachment && mAttachment->getRTTI().instanceOf(VertexAttachment::rtti)
                            ? static_cast<VertexAttachment*>(mAttachment)
                            : nullptr;
    // Deform values fit the vertices they were made for, so they survive a swap only when both
    // attachments share the same deform attachment.
    if (!newVertices || !oldVertices || newVertices->getDeformAttachment() != oldVertices->getDeformAttachment())
        mDeform.clear();
    mAttachment = attachment;
    mAttachmentTime = getSkeleton().getTime();
}

float Slot::getAttachmentTime() const { return getSkeleton().getTime() - mAttachmentTime; }

// A start time is stored rather than an elapsed one. At skeleton time 10, setting 3 stores 7, and
// at time 12 getAttachmentTime returns 5.
void Slot::setAttachmentTime(float time) { mAttachmentTime = getSkeleton().getTime() - time; }

// ------------------------------------------------------------------------------------------ Skeleton

Skeleton::Skeleton(SkeletonData* data) : mData(data)
{
    // Without data the skeleton keeps empty lists, and the lookups below return null, -1 or false.
    if (!mData)
        return;
    for (BoneData* boneData : mData->getBones()) {
        // Indexing mBones here requires the data to list a parent before its children.
        Bone* parent = boneData->getParent() ? mBones[boneData->getParent()->getIndex()] : nullptr;
        mOwnedBones.push_back(std::make_unique<Bone>(*boneData, *this, parent));
        // mBones holds plain pointers while mOwnedBones owns the objects, so bone addresses stay
        // valid as the vectors grow. Slots and constraints follow the same split.
        mBones.push_back(mOwnedBones.back().get());
        if (parent)
            parent->mChildren.push_back(mBones.back());
    }
    for (SlotData* slotData : mData->getSlots()) {
        mOwnedSlots.push_back(std::make_unique<Slot>(*slotData, *mBones[slotData->getBoneData().getIndex()]));
        mSlots.push_back(mOwnedSlots.back().get());
    }
    mDrawOrder = mSlots;
    for (IkConstraintData* c : mData->getIkConstraints()) {
        auto constraint = std::make_unique<IkConstraint>(*c, *this);
        mIkConstraints.push_back(constraint.get());
        mOwnedConstraints.push_back(std::move(constraint));
    }
    for (TransformConstraintData* c : mData->getTransformConstraints()) {
        auto constraint = std::make_unique<TransformConstraint>(*c, *this);
        mTransformConstraints.push_back(constraint.get());
        mOwnedConstraints.push_back(std::move(constraint));
    }
    for (PathConstraintData* c : mData->getPathConstraints()) {
        auto constraint = std::make_unique<PathConstraint>(*c, *this);
        mPathConstraints.push_back(constraint.get());
        mOwnedConstraints.push_back(std::move(constraint));
    }
    // Needs the finished bone, slot and constraint lists.
    updateCache();
    setSlotsToSetupPose();
}

Skeleton::~Skeleton() = default;

// A constraint that does not require a skin passes; otherwise the current skin must list this very
// data object, compared by address.
bool Skeleton::skinHasConstraint(const ConstraintData& data) const
{
    if (!data.isSkinRequired())
        return true;
    if (!mSkin)
        return false;
    const auto& list = mSkin->getConstraints();
    return std::find(list.begin(), list.end(), &data) != list.end();
}

// Rebuilds the update order from scratch. It must run again whenever the skin changes, since
// active flags and path dependencies depend on it.
void Skeleton::updateCache()
{
    mUpdateCache.clear();
    mUpdateCacheReset.clear();

    for (Bone* bone : mBones) {
        // Marking a skin-required bone as sorted makes sortBone skip it, which keeps inactive
        // bones out of the cache.
        bone->mSorted = bone->getData().isSkinRequired();
        bone->setActive(!bone->mSorted);
    }
    if (mSkin) {
        for (BoneData* boneData : mSkin->getBones()) {
            // Ancestors are enabled too, because a skin's bone needs their world matrices even if
            // they are themselves skin-required.
            for (Bone* bone = mBones[boneData->getIndex()]; bone; bone = bone->getParent()) {
                bone->mSorted = false;
                bone->setActive(true);
            }
        }
    }

    // Constraints by their `order`; ties (malformed files) keep IK, transform, path and file order.
    struct Entry {
        // kind is 0 for IK, 1 for transform and 2 for path; index points into the matching
        // constraint list.
        int order, kind;
        size_t index;
    };
    std::vector<Entry> entries;
    for (size_t i = 0; i < mIkConstraints.size(); ++i)
        entries.push_back({mIkConstraints[i]->getOrder(), 0, i});
    for (size_t i = 0; i < mTransformConstraints.size(); ++i)
        entries.push_back({mTransformConstraints[i]->getOrder(), 1, i});
    for (size_t i = 0; i < mPathConstraints.size(); ++i)
        entries.push_back({mPathConstraints[i]->getOrder(), 2, i});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& l, const Entry& r) { return l.order < r.order; });
    for (const Entry& entry : entries) {
        if (entry.kind == 0)
            sortIkConstraint(*mIkConstraints[entry.index]);
        else if (entry.kind == 1)
            sortTransformConstraint(*mTransformConstraints[entry.index]);
        else
            sortPathConstraint(*mPathConstraints[entry.index]);
    }
    // Adds bones that no constraint pulled in, and those that sortReset released. A released bone
    // may therefore appear twice, the second time after the constraint that moved its parent.
    for (Bone* bone : mBones)
        sortBone(*bone);
}

// Places the target and the first bone before the constraint and the descendants after it. For a
// chain A, B, C with IK on A and B and a separate root target T, the order becomes T, A,
// constraint, C.
void Skeleton::sortIkConstraint(IkConstraint& constraint)
{
    constraint.setActive(constraint.getTarget()->isActive() && skinHasConstraint(constraint.getData()));
    if (!constraint.isActive())
        return;
    sortBone(*constraint.getTarget());
    Vector<Bone*>& bones = constraint.getBones();
    Bone& parent = *bones.front();
    sortBone(parent);
    if (bones.size() > 1) {
        Bone* child = bones.back();
        // The child has not been updated before the constraint runs, so its applied pose must be
        // refreshed from the local pose at the start of the frame.
        if (std::find(mUpdateCache.begin(), mUpdateCache.end(), child) == mUpdateCache.end())
            mUpdateCacheReset.push_back(child);
    }
    mUpdateCache.push_back(&constraint);
    sortReset(parent.getChildren());
    // Keeps the last bone from being queued again, where its own update would overwrite the
    // constraint's result.
    bones.back()->mSorted = true;
}

void Skeleton::sortPathConstraint(PathConstraint& constraint)
{
    Slot& slot = *constraint.getTarget();
    constraint.setActive(slot.getBone().isActive() && skinHasConstraint(constraint.getData()));
    if (!constraint.isActive())
        return;
    const size_t slotIndex = static_cast<size_t>(slot.getData().getIndex());
    Bone& slotBone = slot.getBone();
    // The bones of path attachments in both skins count as dependencies, not just those of the
    // current attachment, because the slot may switch to another one without a cache rebuild.
    if (mSkin)
        sortPathConstraintAttachment(*mSkin, slotIndex, slotBone);
    if (mData->getDefaultSkin() && mData->getDefaultSkin() != mSkin)
        sortPathConstraintAttachment(*mData->getDefaultSkin(), slotIndex, slotBone);
    sortPathConstraintAttachment(slot.getAttachment(), slotBone);
    for (Bone* bone : constraint.getBones())
        sortBone(*bone);
    mUpdateCache.push_back(&constraint);
    // Release and marking are separate loops because one constrained bone may descend from
    // another. In a single loop, a later release could undo an earlier mark and the bone's update
    // would discard the constraint's work.
    for (Bone* bone : constraint.getBones())
        sortReset(bone->getChildren());
    for (Bone* bone : constraint.getBones())
        bone->mSorted = true;
}

void Skeleton::sortTransformConstraint(TransformConstraint& constraint)
{
    constraint.setActive(constraint.getTarget()->isActive() && skinHasConstraint(constraint.getData()));
    if (!constraint.isActive())
        return;
    sortBone(*constraint.getTarget());
    Vector<Bone*>& bones = constraint.getBones();
    // Local mode needs the parents sorted but not the bones themselves, so bones not yet queued
    // get their applied pose refreshed instead. World mode needs the bones' finished matrices.
    if (constraint.getData().local) {
        for (Bone* child : bones) {
            if (child->getParent())
                sortBone(*child->getParent());
            if (std::find(mUpdateCache.begin(), mUpdateCache.end(), child) == mUpdateCache.end())
                mUpdateCacheReset.push_back(child);
        }
    } else {
        for (Bone* bone : bones)
            sortBone(*bone);
    }
    mUpdateCache.push_back(&constraint);
    for (Bone* bone : bones)
        sortReset(bone->getChildren());
    for (Bone* bone : bones)
        bone->mSorted = true;
}

void Skeleton::sortPathConstraintAttachment(Skin& skin, size_t slotIndex, Bone& slotBone)
{
    for (const auto& [key, attachment] : skin.getAttachments().entries)
        if (key.first == slotIndex)
            sortPathConstraintAttachment(attachment.get(), slotBone);
}

void Skeleton::sortPathConstraintAttachment(Attachment* attachment, Bone& slotBone)
{
    // Other attachment types add no dependencies for a path constraint.
    if (!attachment || !attachment->getRTTI().isExactly(PathAttachment::rtti))
        return;
    Vector<int>& pathBones = static_cast<PathAttachment*>(attachment)->getBones();
    if (pathBones.empty()) {
        sortBone(slotBone);
        return;
    }
    // The list is a run of groups, each a count followed by that many bone indices: {2, 4, 7, 1,
    // 3} sorts bones 4 and 7, then bone 3. The min stops a count from running past the end.
    for (size_t i = 0; i < pathBones.size();) {
        const size_t n = static_cast<size_t>(pathBones[i++]);
        for (size_t end = std::min(i + n, pathBones.size()); i < end; ++i)
            sortBone(*mBones[pathBones[i]]);
    }
}

// Queues unsorted ancestors first by recursion, which gives the parent-before-child order the
// world update relies on.
void Skeleton::sortBone(Bone& bone)
{
    if (bone.mSorted)
        return;
    if (bone.getParent())
        sortBone(*bone.getParent());
    bone.mSorted = true;
    mUpdateCache.push_back(&bone);
}

// Releases descendants that were already queued so they are queued again and pick up the matrix
// the constraint produces.
void Skeleton::sortReset(Vector<Bone*>& bones)
{
    for (Bone* bone : bones) {
        // Inactive bones must stay marked as sorted, or the final pass in updateCache would queue
        // them.
        if (!bone->isActive())
            continue;
        if (bone->mSorted)
            sortReset(bone->getChildren());
        bone->mSorted = false;
    }
}

void Skeleton::updateWorldTransform()
{
    // Runs before the cache, because constraints may read these applied poses before the bones
    // have had an update of their own.
    for (Bone* bone : mUpdateCacheReset) {
        bone->mAX = bone->mX, bone->mAY = bone->mY, bone->mARotation = bone->mRotation;
        bone->mAScaleX = bone->mScaleX, bone->mAScaleY = bone->mScaleY;
        bone->mAShearX = bone->mShearX, bone->mAShearY = bone->mShearY;
        bone->mAppliedValid = true;
    }
    for (Updatable* updatable : mUpdateCache)
        updatable->update();
}

void Skeleton::setToSetupPose()
{
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

// Also restores the constraints' mixes and settings. World transforms stay as they were until
// updateWorldTransform runs.
void Skeleton::setBonesToSetupPose()
{
    for (Bone* bone : mBones)
        bone->setToSetupPose();
    for (IkConstraint* c : mIkConstraints) {
        const IkConstraintData& data = c->getData();
        c->mix = data.getMix();
        c->softness = data.getSoftness();
        c->bendDirection = data.getBendDirection();
        c->compress = data.getCompress();
        c->stretch = data.getStretch();
    }
    for (TransformConstraint* c : mTransformConstraints) {
        const TransformConstraintData& data = c->getData();
        c->rotateMix = data.rotateMix;
        c->translateMix = data.translateMix;
        c->scaleMix = data.scaleMix;
        c->shearMix = data.shearMix;
    }
    for (PathConstraint* c : mPathConstraints) {
        const PathConstraintData& data = c->getData();
        c->position = data.position;
        c->spacing = data.spacing;
        c->rotateMix = data.rotateMix;
        c->translateMix = data.translateMix;
    }
}

void Skeleton::setSlotsToSetupPose()
{
    mDrawOrder = mSlots;
    for (Slot* slot : mSlots)
        slot->setToSetupPose();
}

// An empty name clears the skin; an unknown name returns false and leaves the current skin in
// place.
bool Skeleton::setSkin(const String& skinName)
{
    if (skinName.empty()) {
        setSkin(static_cast<Skin*>(nullptr));
        return true;
    }
    Skin* skin = mData ? mData->findSkin(skinName) : nullptr;
    if (!skin)
        return false;
    setSkin(skin);
    return true;
}

// Clearing the skin leaves the slots' attachments as they are; setSlotsToSetupPose looks them up
// again.
void Skeleton::setSkin(Skin* newSkin)
{
    if (newSkin == mSkin)
        return;
    if (newSkin) {
        if (mSkin) {
            newSkin->attachAll(*this, *mSkin);
        } else {
            // With no previous skin, slots take their setup attachment from the new one; slots
            // without a match keep what they have.
            for (size_t i = 0; i < mSlots.size(); ++i) {
                const String& name = mSlots[i]->getData().getAttachmentName();
                if (name.empty())
                    continue;
                if (Attachment* attachment = newSkin->getAttachment(i, name))
                    mSlots[i]->setAttachment(attachment);
            }
        }
    }
    // Must be assigned before updateCache, which reads mSkin, and after attachAll, which needs the
    // old skin.
    mSkin = newSkin;
    updateCache();
}

Attachment* Skeleton::getAttachment(const String& slotName, const String& attachmentName) const
{
    return getAttachment(findSlotIndex(slotName), attachmentName);
}

// The current skin overrides the default skin, which serves as the fallback for names it lacks.
Attachment* Skeleton::getAttachment(int slotIndex, const String& attachmentName) const
{
    if (slotIndex < 0 || attachmentName.empty() || !mData)
        return nullptr;
    if (mSkin)
        if (Attachment* attachment = mSkin->getAttachment(static_cast<size_t>(slotIndex), attachmentName))
            return attachment;
    if (mData->getDefaultSkin())
        return mData->getDefaultSkin()->getAttachment(static_cast<size_t>(slotIndex), attachmentName);
    return nullptr;
}

bool Skeleton::setAttachment(const String& slotName, const String& attachmentName)
{
    const int index = findSlotIndex(slotName);
    if (index < 0)
        return false;
    if (attachmentName.empty()) {
        mSlots[index]->setAttachment(nullptr);
        return true;
    }
    Attachment* attachment = getAttachment(index, attachmentName);
    // A name that cannot be found leaves the slot unchanged, unlike an empty name, which clears
    // it.
    if (!attachment)
        return false;
    mSlots[index]->setAttachment(attachment);
    return true;
}

Bone* Skeleton::findBone(const String& name) const
{
    const int index = findBoneIndex(name);
    return index < 0 ? nullptr : mBones[index];
}

// A linear search by name that returns the first match, so callers with frequent lookups do better
// to keep the index or pointer.
int Skeleton::findBoneIndex(const String& name) const
{
    for (size_t i = 0; i < mBones.size(); ++i)
        if (mBones[i]->getData().getName() == name)
            return static_cast<int>(i);
    return -1;
}

Slot* Skeleton::findSlot(const String& name) const
{
    const int index = findSlotIndex(name);
    return index < 0 ? nullptr : mSlots[index];
}

int Skeleton::findSlotIndex(const String& name) const
{
    for (size_t i = 0; i < mSlots.size(); ++i)
        if (mSlots[i]->getData().getName() == name)
            return static_cast<int>(i);
    return -1;
}

IkConstraint* Skeleton::findIkConstraint(const String& name) const
{
    for (IkConstraint* c : mIkConstraints)
        if (c->getData().getName() == name)
            return c;
    return nullptr;
}

TransformConstraint* Skeleton::findTransformConstraint(const String& name) const
{
    for (TransformConstraint* c : mTransformConstraints)
        if (c->getData().getName() == name)
            return c;
    return nullptr;
}

PathConstraint* Skeleton::findPathConstraint(const String& name) const
{
    for (PathConstraint* c : mPathConstraints)
        if (c->getData().getName() == name)
            return c;
    return nullptr;
}

// Measures the world vertices of region and mesh attachments, so updateWorldTransform must have
// run for the current pose. The scratch buffer is resized and overwritten.
void Skeleton::getBounds(float& outX, float& outY, float& outWidth, float& outHeight, Vector<float>& scratch)
{
    // Starting with the minimum above the maximum lets the first vertex set both.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (Slot* slot : mDrawOrder) {
        if (!slot->getBone().isActive() || !slot->getAttachment())
            continue;
        Attachment* attachment = slot->getAttachment();
        size_t count = 0;
        if (attachment->getRTTI().isExactly(RegionAttachment::rtti)) {
            // Four corners with an x and a y each.
            scratch.resize(8);
            static_cast<RegionAttachment*>(attachment)->computeWorldVertices(slot->getBone(), scratch.data(), 0, 2);
            count = 8;
        } else if (attachment->getRTTI().isExactly(MeshAttachment::rtti)) {
            auto* mesh = static_cast<MeshAttachment*>(attachment);
            count = mesh->getWorldVerticesLength();
            scratch.resize(count);
            mesh->computeWorldVertices(*slot, 0, count, scratch.data(), 0, 2);
        }
        // Other attachment types leave count at 0, so stale scratch values from the previous slot
        // are not read.
        for (size_t i = 0; i + 1 < count; i += 2) {
            minX = std::min(minX, scratch[i]);
            maxX = std::max(maxX, scratch[i]);
            minY = std::min(minY, scratch[i + 1]);
            maxY = std::max(maxY, scratch[i + 1]);
        }
    }
    // Still inverted means no vertex was seen, and the result is an empty box at the origin.
    if (minX > maxX)
        minX = maxX = minY = maxY = 0;
    outX = minX, outY = minY, outWidth = maxX - minX, outHeight = maxY - minY;
}

}  // namespace spine
