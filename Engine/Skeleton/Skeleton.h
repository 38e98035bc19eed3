// Skeleton runtime: a posed skeleton instance (bones, slots, constraints) made from SkeletonData.
// Coordinates: skeleton space, +y up, degrees counter-clockwise.
// Per frame: animation state apply (local values), then updateWorldTransform() (world matrices).
#pragma once

#include <memory>

#include "Skeleton/SkeletonData.h"

namespace spine {

class Attachment;
class Bone;
class PathAttachment;
class Skeleton;

/// Something in the skeleton's update cache: a bone or a constraint, run in cache order.
class Updatable {
public:
    virtual ~Updatable() = default;
    virtual void update() = 0;
    virtual bool isActive() const { return mActive; }
    void setActive(bool v) { mActive = v; }

private:
    bool mActive = true;
};

class Bone : public Updatable, public BoneLocal {
public:
    Bone(BoneData& data, Skeleton& skeleton, Bone* parent);

    /// Computes the world transform from the local values (x, y, rotation, ...).
    void update() override;
    void updateWorldTransform();
    /// Computes the world transform from the given local values (stored as the applied values).
    void updateWorldTransform(float x, float y, float rotation, float scaleX, float scaleY, float shearX, float shearY);
    void setToSetupPose();
    /// Applied (ax, ay, ...) values recomputed from the world transform.
    void updateAppliedTransform();

    /// World point -> this bone's local space (the inverse of its world matrix).
    void worldToLocal(float worldX, float worldY, float& outLocalX, float& outLocalY) const;
    void localToWorld(float localX, float localY, float& outWorldX, float& outWorldY) const;
    float worldToLocalRotation(float worldRotation) const;
    float localToWorldRotation(float localRotation) const;
    /// Rotates the world transform by degrees (call updateAppliedTransform to keep local values).
    void rotateWorld(float degrees);
    float getWorldRotationX() const { return MathUtil::atan2Deg(mC, mA); }
    float getWorldRotationY() const { return MathUtil::atan2Deg(mD, mB); }
    float getWorldScaleX() const { return std::sqrt(mA * mA + mC * mC); }
    float getWorldScaleY() const { return std::sqrt(mB * mB + mD * mD); }

    BoneData& getData() const { return mData; }
    Skeleton& getSkeleton() const { return mSkeleton; }
    Bone* getParent() const { return mParent; }
    Vector<Bone*>& getChildren() { return mChildren; }

    float getAX() const { return mAX; }
    float getAY() const { return mAY; }
    float getARotation() const { return mARotation; }
    float getAScaleX() const { return mAScaleX; }
    float getAScaleY() const { return mAScaleY; }
    float getAShearX() const { return mAShearX; }
    float getAShearY() const { return mAShearY; }
    bool isAppliedValid() const { return mAppliedValid; }
    void setAppliedValid(bool v) { mAppliedValid = v; }

    /// World matrix [a b; c d] (columns: the bone's X and Y axes in skeleton space) and position.
    float getA() const { return mA; }
    void setA(float v) { mA = v; }
    float getB() const { return mB; }
    void setB(float v) { mB = v; }
    float getC() const { return mC; }
    void setC(float v) { mC = v; }
    float getD() const { return mD; }
    void setD(float v) { mD = v; }
    float getWorldX() const { return mWorldX; }
    void setWorldX(float v) { mWorldX = v; }
    float getWorldY() const { return mWorldY; }
    void setWorldY(float v) { mWorldY = v; }

    /// The parent's world matrix, or for the root the skeleton's scale and position.
    void getParentMatrix(float& pa, float& pb, float& pc, float& pd, float& pwx, float& pwy) const;

private:
    friend class Skeleton;
    BoneData& mData;
    Skeleton& mSkeleton;
    Bone* mParent;
    Vector<Bone*> mChildren;
    float mAX = 0, mAY = 0, mARotation = 0, mAScaleX = 1, mAScaleY = 1, mAShearX = 0, mAShearY = 0;
    bool mAppliedValid = false;
    float mA = 1, mB = 0, mC = 0, mD = 1, mWorldX = 0, mWorldY = 0;
    bool mSorted = false;
};

class Slot {
public:
    Slot(SlotData& data, Bone& bone);

    void setToSetupPose();
    SlotData& getData() const { return mData; }
    Bone& getBone() const { return mBone; }
    Skeleton& getSkeleton() const;
    Color& getColor() { return mColor; }
    Color& getDarkColor() { return mDarkColor; }
    bool hasDarkColor() const { return mData.hasDarkColor(); }
    /// Null when the slot shows nothing.
    Attachment* getAttachment() const { return mAttachment; }
    /// Shows the attachment; the deform is cleared unless both share a deform attachment.
    void setAttachment(Attachment* attachment);
    float getAttachmentTime() const;
    void setAttachmentTime(float time);
    /// Vertex offsets set by deform timelines (empty: the setup shape).
    Vector<float>& getDeform() { return mDeform; }

private:
    SlotData& mData;
    Bone& mBone;
    Color mColor, mDarkColor{0, 0, 0, 0};
    Attachment* mAttachment = nullptr;
    float mAttachmentTime = 0;
    Vector<float> mDeform;
};

class IkConstraint : public Updatable {
public:
    IkConstraint(IkConstraintData& data, Skeleton& skeleton);
    void update() override;
    void apply() { update(); }
    /// Rotates one bone toward the target (and stretches/compresses it along its length).
    static void apply(Bone& bone, float targetX, float targetY, bool compress, bool stretch, bool uniform, float alpha);
    /// Bends a parent/child chain so the child's tip reaches the target; bendDirection is +1 or -1.
    static void apply(Bone& parent, Bone& child, float targetX, float targetY, int bendDirection, bool stretch,
                      float softness, float alpha);

    IkConstraintData& getData() const { return mData; }
    Vector<Bone*>& getBones() { return mBones; }
    Bone* getTarget() const { return mTarget; }
    void setTarget(Bone* v) { mTarget = v; }
    int getOrder() const { return mData.getOrder(); }
    float mix, softness;
    int bendDirection;
    bool compress, stretch;
    float getMix() const { return mix; }
    void setMix(float v) { mix = v; }

private:
    IkConstraintData& mData;
    Vector<Bone*> mBones;
    Bone* mTarget;
};

class TransformConstraint : public Updatable {
public:
    TransformConstraint(TransformConstraintData& data, Skeleton& skeleton);
    void update() override;
    TransformConstraintData& getData() const { return mData; }
    Vector<Bone*>& getBones() { return mBones; }
    Bone* getTarget() const { return mTarget; }
    int getOrder() const { return mData.getOrder(); }
    float rotateMix, translateMix, scaleMix, shearMix;

private:
    void applyAbsoluteWorld();
    void applyRelativeWorld();
    void applyAbsoluteLocal();
    void applyRelativeLocal();
    TransformConstraintData& mData;
    Vector<Bone*> mBones;
    Bone* mTarget;
};

class PathConstraint : public Updatable {
public:
    PathConstraint(PathConstraintData& data, Skeleton& skeleton);
    void update() override;
    PathConstraintData& getData() const { return mData; }
    Vector<Bone*>& getBones() { return mBones; }
    Slot* getTarget() const { return mTarget; }
    int getOrder() const { return mData.getOrder(); }
    float position, spacing, rotateMix, translateMix;

private:
    Vector<float>& computeWorldPositions(PathAttachment& path, int spacesCount, bool tangents, bool percentPosition,
                                         bool percentSpacing);
    PathConstraintData& mData;
    Vector<Bone*> mBones;
    Slot* mTarget;
    Vector<float> mSpaces, mPositions, mWorld, mCurves, mLengths, mSegments;
};

class Skeleton {
public:
    explicit Skeleton(SkeletonData* data);
    Skeleton(const Skeleton&) = delete;
    Skeleton& operator=(const Skeleton&) = delete;
    ~Skeleton();

    /// Rebuilds the order bones and constraints are updated in (after a skin or constraint change).
    void updateCache();
    /// Bones and constraints in cache order: world matrices from the local values.
    void updateWorldTransform();
    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    /// Advances the skeleton's clock (attachment times); posing is the animation state's job.
    void update(float delta) { mTime += delta; }

    /// Null (or an empty name) clears the skin. Returns false, changing nothing, for an unknown name.
    bool setSkin(const String& skinName);
    /// Applies the attachment rules of a skin change.
    void setSkin(Skin* newSkin);
    Skin* getSkin() const { return mSkin; }
    /// Looks the key up in the current skin, then in the default skin.
    Attachment* getAttachment(const String& slotName, const String& attachmentName) const;
    Attachment* getAttachment(int slotIndex, const String& attachmentName) const;
    /// Shows the attachment (empty name: none) on the named slot; false if slot or attachment is unknown.
    bool setAttachment(const String& slotName, const String& attachmentName);

    Bone* findBone(const String& name) const;
    int findBoneIndex(const String& name) const;
    Slot* findSlot(const String& name) const;
    int findSlotIndex(const String& name) const;
    IkConstraint* findIkConstraint(const String& name) const;
    TransformConstraint* findTransformConstraint(const String& name) const;
    PathConstraint* findPathConstraint(const String& name) const;
    /// Axis-aligned bounds of region and mesh attachments in skeleton space.
    void getBounds(float& outX, float& outY, float& outWidth, float& outHeight, Vector<float>& scratch);

    SkeletonData* getData() const { return mData; }
    Bone* getRootBone() const { return mBones.empty() ? nullptr : mBones[0]; }
    Vector<Bone*>& getBones() { return mBones; }
    Vector<Slot*>& getSlots() { return mSlots; }
    /// Slots in the order they are drawn (back to front).
    Vector<Slot*>& getDrawOrder() { return mDrawOrder; }
    Vector<IkConstraint*>& getIkConstraints() { return mIkConstraints; }
    Vector<TransformConstraint*>& getTransformConstraints() { return mTransformConstraints; }
    Vector<PathConstraint*>& getPathConstraints() { return mPathConstraints; }
    Vector<Updatable*>& getUpdateCache() { return mUpdateCache; }
    Color& getColor() { return mColor; }
    float getTime() const { return mTime; }
    void setTime(float v) { mTime = v; }
    void setPosition(float x, float y) { mX = x, mY = y; }
    float getX() const { return mX; }
    void setX(float v) { mX = v; }
    float getY() const { return mY; }
    void setY(float v) { mY = v; }
    float getScaleX() const { return mScaleX; }
    void setScaleX(float v) { mScaleX = v; }
    float getScaleY() const { return mScaleY; }
    void setScaleY(float v) { mScaleY = v; }

private:
    void sortIkConstraint(IkConstraint& constraint);
    void sortTransformConstraint(TransformConstraint& constraint);
    void sortPathConstraint(PathConstraint& constraint);
    void sortPathConstraintAttachment(Skin& skin, size_t slotIndex, Bone& slotBone);
    void sortPathConstraintAttachment(Attachment* attachment, Bone& slotBone);
    void sortBone(Bone& bone);
    static void sortReset(Vector<Bone*>& bones);
    bool skinHasConstraint(const ConstraintData& data) const;

    SkeletonData* mData;
    std::vector<std::unique_ptr<Bone>> mOwnedBones;
    std::vector<std::unique_ptr<Slot>> mOwnedSlots;
    std::vector<std::unique_ptr<Updatable>> mOwnedConstraints;
    Vector<Bone*> mBones;
    Vector<Slot*> mSlots;
    Vector<Slot*> mDrawOrder;
    Vector<IkConstraint*> mIkConstraints;
    Vector<TransformConstraint*> mTransformConstraints;
    Vector<PathConstraint*> mPathConstraints;
    Vector<Updatable*> mUpdateCache;
    Vector<Bone*> mUpdateCacheReset;
    Skin* mSkin = nullptr;
    Color mColor;
    float mTime = 0, mX = 0, mY = 0, mScaleX = 1, mScaleY = 1;
};

}  // namespace spine
