// Skeleton runtime: the setup-pose data read from a skeleton JSON.
// SkeletonData owns everything (bones, slots, skins with their attachments, events, animations,
// constraints); the other data objects are reached through it and live as long as it does.
#pragma once

#include <map>
#include <memory>

#include "Skeleton/SpineCommon.h"

namespace spine {

// Forward declarations suffice for the pointers and owning members below, provided constructors
// and destructors that may delete an Animation or Attachment are defined where those types are
// complete.
class Animation;
class Attachment;
class Skeleton;

/// A bone's local pose (translation, rotation, scale, shear): the setup values of BoneData, the current ones of Bone.
class BoneLocal : public LocalPlacement {
public:
    float getShearX() const { return mShearX; }
    void setShearX(float v) { mShearX = v; }
    float getShearY() const { return mShearY; }
    void setShearY(float v) { mShearY = v; }

protected:
    float mShearX = 0, mShearY = 0;
};

// Setup values of one bone. The index is meant to match the bone's position in SkeletonData's bone
// list, since timelines and weighted vertices refer to bones by that number.
class BoneData : public BoneLocal {
public:
    BoneData(int index, const String& name, BoneData* parent) : mIndex(index), mName(name), mParent(parent) {}
    int getIndex() const { return mIndex; }
    const String& getName() const { return mName; }
    BoneData* getParent() const { return mParent; }
    float getLength() const { return mLength; }
    void setLength(float v) { mLength = v; }
    TransformMode getTransformMode() const { return mTransformMode; }
    void setTransformMode(TransformMode v) { mTransformMode = v; }
    /// Active only while the current skin lists the bone.
    bool isSkinRequired() const { return mSkinRequired; }
    void setSkinRequired(bool v) { mSkinRequired = v; }
    // Returns a mutable reference, so the loader writes the colour through the getter; there is no
    // separate setter.
    Color& getColor() { return mColor; }

private:
    int mIndex;
    String mName;
    // Not owned. Null for the root bone.
    BoneData* mParent;
    float mLength = 0;
    TransformMode mTransformMode = TransformMode_Normal;
    bool mSkinRequired = false;
    // Used when the file gives the bone no colour: the loader passes this current value as its
    // fallback.
    Color mColor{0.61f, 0.61f, 0.61f, 1.0f};
};

// Setup values of one slot: the bone it follows, its colours, its blend mode and the key of the
// attachment it starts with. The index is the slot's place in the setup draw order.
class SlotData {
public:
    SlotData(int index, const String& name, BoneData* boneData) : mIndex(index), mName(name), mBoneData(boneData) {}
    int getIndex() const { return mIndex; }
    const String& getName() const { return mName; }
    // Dereferences without a check, so a slot must be constructed with a non-null bone.
    BoneData& getBoneData() const { return *mBoneData; }
    Color& getColor() { return mColor; }
    Color& getDarkColor() { return mDarkColor; }
    bool hasDarkColor() const { return mHasDarkColor; }
    void setHasDarkColor(bool v) { mHasDarkColor = v; }
    /// Setup attachment key; empty for none.
    const String& getAttachmentName() const { return mAttachmentName; }
    void setAttachmentName(const String& v) { mAttachmentName = v; }
    BlendMode getBlendMode() const { return mBlendMode; }
    void setBlendMode(BlendMode v) { mBlendMode = v; }

private:
    int mIndex;
    String mName;
    BoneData* mBoneData;
    // The dark colour stays all zero unless a second tint is loaded. Zero is also a valid black
    // tint, so test hasDarkColor() rather than the colour itself.
    Color mColor, mDarkColor{0, 0, 0, 0};
    bool mHasDarkColor = false;
    // Only a key, not a pointer: the attachment behind it depends on the skin in which it is
    // looked up.
    String mAttachmentName;
    BlendMode mBlendMode = BlendMode_Normal;
};

/// Common to the three constraint kinds: name, update order, skin requirement.
class ConstraintData {
public:
    explicit ConstraintData(const String& name) : mName(name) {}
    // Virtual because SkeletonData deletes constraints of each kind through a ConstraintData
    // pointer.
    virtual ~ConstraintData() = default;
    const String& getName() const { return mName; }
    int getOrder() const { return mOrder; }
    // Position in the update sequence across the constraint kinds; it is independent of where the
    // constraint sits in its own typed list.
    void setOrder(int v) { mOrder = v; }
    bool isSkinRequired() const { return mSkinRequired; }
    void setSkinRequired(bool v) { mSkinRequired = v; }

private:
    String mName;
    int mOrder = 0;
    bool mSkinRequired = false;
};

// Setup values for one or two bones reaching towards a target bone. The loader enforces the count
// and, with two bones, that the second is a direct child of the first; code that fills getBones()
// by hand must keep the same rule.
class IkConstraintData : public ConstraintData {
public:
    using ConstraintData::ConstraintData;
    Vector<BoneData*>& getBones() { return mBones; }
    BoneData* getTarget() const { return mTarget; }
    void setTarget(BoneData* v) { mTarget = v; }
    // A sign, 1 or -1, rather than a flag: the loader turns `bendPositive` true into 1 and false
    // into -1.
    int getBendDirection() const { return mBendDirection; }
    void setBendDirection(int v) { mBendDirection = v; }
    bool getCompress() const { return mCompress; }
    void setCompress(bool v) { mCompress = v; }
    bool getStretch() const { return mStretch; }
    void setStretch(bool v) { mStretch = v; }
    bool getUniform() const { return mUniform; }
    void setUniform(bool v) { mUniform = v; }
    float getMix() const { return mMix; }
    void setMix(float v) { mMix = v; }
    float getSoftness() const { return mSoftness; }
    void setSoftness(float v) { mSoftness = v; }

private:
    Vector<BoneData*> mBones;
    BoneData* mTarget = nullptr;
    int mBendDirection = 1;
    bool mCompress = false, mStretch = false, mUniform = false;
    // A mix of 1 applies the constraint fully and 0 not at all. Softness is a distance, so the
    // loader multiplies it by the load scale, unlike the mix.
    float mMix = 1, mSoftness = 0;
};

// Setup values for bones that copy the transform of a target bone, each component with its own mix
// and offset.
class TransformConstraintData : public ConstraintData {
public:
    using ConstraintData::ConstraintData;
    Vector<BoneData*>& getBones() { return mBones; }
    BoneData* getTarget() const { return mTarget; }
    void setTarget(BoneData* v) { mTarget = v; }
    // Each mix weighs its own component; the default of 1 takes it over fully.
    float rotateMix = 1, translateMix = 1, scaleMix = 1, shearMix = 1;
    // Added to the target's values. Of these only offsetX and offsetY are lengths, so the loader
    // scales those two and leaves the rotation, scale and shear offsets as written.
    float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
    bool relative = false, local = false;

private:
    Vector<BoneData*> mBones;
    BoneData* mTarget = nullptr;
};

// Setup values for bones laid along a path. Unlike the other two kinds, its target is a slot,
// because the path is an attachment shown in that slot.
class PathConstraintData : public ConstraintData {
public:
    using ConstraintData::ConstraintData;
    Vector<BoneData*>& getBones() { return mBones; }
    SlotData* getTarget() const { return mTarget; }
    void setTarget(SlotData* v) { mTarget = v; }
    PositionMode positionMode = PositionMode_Percent;
    SpacingMode spacingMode = SpacingMode_Length;
    RotateMode rotateMode = RotateMode_Tangent;
    // The units of position and spacing depend on positionMode and spacingMode: a length in some
    // modes, a fraction in percent mode. Set the modes before interpreting or scaling these
    // values.
    float offsetRotation = 0, position = 0, spacing = 0, rotateMix = 1, translateMix = 1;

private:
    Vector<BoneData*> mBones;
    SlotData* mTarget = nullptr;
};

/// An event definition: the defaults of the keys that fire it.
class EventData {
public:
    explicit EventData(const String& name) : mName(name) {}
    const String& getName() const { return mName; }
    int intValue = 0;
    float floatValue = 0;
    String stringValue, audioPath;
    float volume = 1, balance = 0;

private:
    String mName;
};

/// A fired event: the definition plus the key's values.
class Event {
public:
    // Keeps a pointer to `data`, which must therefore outlive the event. The definition's defaults
    // are not copied: the values below start at 0, an empty string and volume 1 until the creator
    // fills them in.
    Event(float time, const EventData& data) : mTime(time), mData(&data) {}
    const EventData& getData() const { return *mData; }
    float getTime() const { return mTime; }
    int getIntValue() const { return intValue; }
    float getFloatValue() const { return floatValue; }
    const String& getStringValue() const { return stringValue; }
    float getVolume() const { return volume; }
    float getBalance() const { return balance; }
    int intValue = 0;
    float floatValue = 0;
    String stringValue;
    float volume = 1, balance = 0;

private:
    float mTime;
    const EventData* mData;
};

/// Attachments by (slot index, key), plus the skin-required bones and constraints it activates.
class Skin {
public:
    // Wraps the map in a named struct so that getAttachments() can expose it for reading. The slot
    // index comes first in the key, so the entries of one slot lie next to each other.
    struct AttachmentMap {
        // The skin owns its attachments; the pointers returned by its lookups are borrowed and end
        // with the entry.
        std::map<std::pair<size_t, String>, std::unique_ptr<Attachment>> entries;
    };

    explicit Skin(const String& name);
    ~Skin();
    const String& getName() const { return mName; }
    /// Takes ownership; replaces an attachment already under that key.
    void setAttachment(size_t slotIndex, const String& name, std::unique_ptr<Attachment> attachment);
    // Returns null when this skin has no such entry. It does not fall back to the default skin, so
    // a caller wanting that must ask the default skin too.
    Attachment* getAttachment(size_t slotIndex, const String& name) const;
    /// Keys of the attachments of one slot.
    void findNamesForSlot(size_t slotIndex, Vector<String>& names) const;
    // Appends borrowed pointers to the list, leaving what it already holds.
    void findAttachmentsForSlot(size_t slotIndex, Vector<Attachment*>& attachments) const;
    /// Every slot showing an attachment of oldSkin gets this skin's attachment under the same key, if any.
    void attachAll(Skeleton& skeleton, Skin& oldSkin);
    Vector<BoneData*>& getBones() { return mBones; }
    Vector<ConstraintData*>& getConstraints() { return mConstraints; }
    const AttachmentMap& getAttachments() const { return mAttachments; }

private:
    String mName;
    AttachmentMap mAttachments;
    // Neither the bones nor the constraints are owned here; both lists point into the SkeletonData
    // that holds this skin.
    Vector<BoneData*> mBones;
    Vector<ConstraintData*> mConstraints;
};

class SkeletonData {
public:
    SkeletonData();
    // Not copyable: the lists hold raw pointers into the owning vectors, and bones, slots, skins
    // and constraints point at one another, so a memberwise copy would refer to the original's
    // objects.
    SkeletonData(const SkeletonData&) = delete;
    SkeletonData& operator=(const SkeletonData&) = delete;
    ~SkeletonData();

    // Each pointer lookup returns null when the name is unknown, and the index lookups return -1.
    // All of them scan linearly, so look names up once and keep the result instead of searching
    // per frame.
    BoneData* findBone(const String& name) const;
    int findBoneIndex(const String& name) const;
    SlotData* findSlot(const String& name) const;
    int findSlotIndex(const String& name) const;
    Skin* findSkin(const String& name) const;
    EventData* findEvent(const String& name) const;
    Animation* findAnimation(const String& name) const;
    IkConstraintData* findIkConstraint(const String& name) const;
    TransformConstraintData* findTransformConstraint(const String& name) const;
    PathConstraintData* findPathConstraint(const String& name) const;

    const String& getName() const { return mName; }
    void setName(const String& v) { mName = v; }
    /// Parents before children.
    Vector<BoneData*>& getBones() { return mBones; }
    /// Setup draw order.
    Vector<SlotData*>& getSlots() { return mSlots; }
    Vector<Skin*>& getSkins() { return mSkins; }
    /// The skin named "default", or null.
    Skin* getDefaultSkin() const { return mDefaultSkin; }
    // Stores a borrowed pointer; the skin must already be held through addSkin() to stay alive.
    void setDefaultSkin(Skin* skin) { mDefaultSkin = skin; }
    Vector<EventData*>& getEvents() { return mEvents; }
    Vector<Animation*>& getAnimations() { return mAnimations; }
    Vector<IkConstraintData*>& getIkConstraints() { return mIkConstraints; }
    Vector<TransformConstraintData*>& getTransformConstraints() { return mTransformConstraints; }
    Vector<PathConstraintData*>& getPathConstraints() { return mPathConstraints; }
    float getX() const { return mX; }
    float getY() const { return mY; }
    float getWidth() const { return mWidth; }
    float getHeight() const { return mHeight; }
    const String& getVersion() const { return mVersion; }
    const String& getHash() const { return mHash; }
    float getFps() const { return mFps; }
    const String& getImagesPath() const { return mImagesPath; }
    const String& getAudioPath() const { return mAudioPath; }
    /// The `skeleton` block: metadata that does not affect posing.
    void setMetadata(const String& version, const String& hash, float x, float y, float width, float height, float fps,
                     const String& imagesPath, const String& audioPath)
    {
        mVersion = version, mHash = hash, mX = x, mY = y, mWidth = width, mHeight = height, mFps = fps;
        mImagesPath = imagesPath, mAudioPath = audioPath;
    }

    // Ownership helpers for the loader: each returns the raw pointer it keeps.
    BoneData* addBone(std::unique_ptr<BoneData> bone);
    SlotData* addSlot(std::unique_ptr<SlotData> slot);
    Skin* addSkin(std::unique_ptr<Skin> skin);
    EventData* addEvent(std::unique_ptr<EventData> event);
    Animation* addAnimation(std::unique_ptr<Animation> animation);
    IkConstraintData* addIkConstraint(std::unique_ptr<IkConstraintData> constraint);
    TransformConstraintData* addTransformConstraint(std::unique_ptr<TransformConstraintData> constraint);
    PathConstraintData* addPathConstraint(std::unique_ptr<PathConstraintData> constraint);

private:
    String mName, mVersion, mHash, mImagesPath, mAudioPath;
    float mX = 0, mY = 0, mWidth = 0, mHeight = 0, mFps = 30;
    // Owning storage. Objects live on the heap behind unique_ptr, so growing a vector does not
    // move them and the raw pointers in the lists below stay valid.
    std::vector<std::unique_ptr<BoneData>> mOwnedBones;
    std::vector<std::unique_ptr<SlotData>> mOwnedSlots;
    std::vector<std::unique_ptr<Skin>> mOwnedSkins;
    std::vector<std::unique_ptr<EventData>> mOwnedEvents;
    std::vector<std::unique_ptr<Animation>> mOwnedAnimations;
    // One owner for the three constraint kinds, destroyed through the virtual destructor of
    // ConstraintData.
    std::vector<std::unique_ptr<ConstraintData>> mOwnedConstraints;
    // Borrowed views in load order. An element's position here is the index used by timelines,
    // skins and weighted vertices, so reordering a list would silently redirect those references.
    Vector<BoneData*> mBones;
    Vector<SlotData*> mSlots;
    Vector<Skin*> mSkins;
    Skin* mDefaultSkin = nullptr;
    Vector<EventData*> mEvents;
    Vector<Animation*> mAnimations;
    Vector<IkConstraintData*> mIkConstraints;
    Vector<TransformConstraintData*> mTransformConstraints;
    Vector<PathConstraintData*> mPathConstraints;
};

}  // namespace spine
