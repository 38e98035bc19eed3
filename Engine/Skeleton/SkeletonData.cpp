#include "Skeleton/SkeletonData.h"

#include "Skeleton/Animation.h"
#include "Skeleton/Attachments.h"
#include "Skeleton/Skeleton.h"

namespace spine {

// ---------------------------------------------------------------------------------------------- Skin

Skin::Skin(const String& name) : mName(name) {}
Skin::~Skin() = default;

void Skin::setAttachment(size_t slotIndex, const String& name, std::unique_ptr<Attachment> attachment)
{
    mAttachments.entries[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(size_t slotIndex, const String& name) const
{
    auto it = mAttachments.entries.find({slotIndex, name});
    return it == mAttachments.entries.end() ? nullptr : it->second.get();
}

void Skin::findNamesForSlot(size_t slotIndex, Vector<String>& names) const
{
    for (const auto& [key, attachment] : mAttachments.entries)
        if (key.first == slotIndex)
            names.push_back(key.second);
}

void Skin::findAttachmentsForSlot(size_t slotIndex, Vector<Attachment*>& attachments) const
{
    for (const auto& [key, attachment] : mAttachments.entries)
        if (key.first == slotIndex)
            attachments.push_back(attachment.get());
}

void Skin::attachAll(Skeleton& skeleton, Skin& oldSkin)
{
    Vector<Slot*>& slots = skeleton.getSlots();
    for (const auto& [key, attachment] : oldSkin.mAttachments.entries) {
        if (key.first >= slots.size())
            continue;
        Slot& slot = *slots[key.first];
        if (slot.getAttachment() != attachment.get())
            continue;
        if (Attachment* replacement = getAttachment(key.first, key.second))
            slot.setAttachment(replacement);
    }
}

// -------------------------------------------------------------------------------------- SkeletonData

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {
template <typename T>
int findIndexByName(const Vector<T*>& items, const String& name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i]->getName() == name)
            return static_cast<int>(i);
    return -1;
}
template <typename T>
T* findByName(const Vector<T*>& items, const String& name)
{
    const int index = findIndexByName(items, name);
    return index < 0 ? nullptr : items[index];
}
}  // namespace

BoneData* SkeletonData::findBone(const String& name) const { return findByName(mBones, name); }
int SkeletonData::findBoneIndex(const String& name) const { return findIndexByName(mBones, name); }
SlotData* SkeletonData::findSlot(const String& name) const { return findByName(mSlots, name); }
int SkeletonData::findSlotIndex(const String& name) const { return findIndexByName(mSlots, name); }
Skin* SkeletonData::findSkin(const String& name) const { return findByName(mSkins, name); }
EventData* SkeletonData::findEvent(const String& name) const { return findByName(mEvents, name); }
Animation* SkeletonData::findAnimation(const String& name) const { return findByName(mAnimations, name); }
IkConstraintData* SkeletonData::findIkConstraint(const String& name) const { return findByName(mIkConstraints, name); }
TransformConstraintData* SkeletonData::findTransformConstraint(const String& name) const
{
    return findByName(mTransformConstraints, name);
}
PathConstraintData* SkeletonData::findPathConstraint(const String& name) const
{
    return findByName(mPathConstraints, name);
}

BoneData* SkeletonData::addBone(std::unique_ptr<BoneData> bone)
{
    mBones.push_back(bone.get());
    mOwnedBones.push_back(std::move(bone));
    return mBones.back();
}

SlotData* SkeletonData::addSlot(std::unique_ptr<SlotData> slot)
{
    mSlots.push_back(slot.get());
    mOwnedSlots.push_back(std::move(slot));
    return mSlots.back();
}

Skin* SkeletonData::addSkin(std::unique_ptr<Skin> skin)
{
    mSkins.push_back(skin.get());
    mOwnedSkins.push_back(std::move(skin));
    return mSkins.back();
}

EventData* SkeletonData::addEvent(std::unique_ptr<EventData> event)
{
    mEvents.push_back(event.get());
    mOwnedEvents.push_back(std::move(event));
    return mEvents.back();
}

Animation* SkeletonData::addAnimation(std::unique_ptr<Animation> animation)
{
    mAnimations.push_back(animation.get());
    mOwnedAnimations.push_back(std::move(animation));
    return mAnimations.back();
}

IkConstraintData* SkeletonData::addIkConstraint(std::unique_ptr<IkConstraintData> constraint)
{
    mIkConstraints.push_back(constraint.get());
    mOwnedConstraints.push_back(std::move(constraint));
    return mIkConstraints.back();
}

TransformConstraintData* SkeletonData::addTransformConstraint(std::unique_ptr<TransformConstraintData> constraint)
{
    mTransformConstraints.push_back(constraint.get());
    mOwnedConstraints.push_back(std::move(constraint));
    return mTransformConstraints.back();
}

PathConstraintData* SkeletonData::addPathConstraint(std::unique_ptr<PathConstraintData> constraint)
{
    mPathConstraints.push_back(constraint.get());
    mOwnedConstraints.push_back(std::move(constraint));
    return mPathConstraints.back();
}

}  // namespace spine
