/*
 * Registers a skeleton's setup data, finds it by name, and swaps attachments when the skin
 * changes. Each add call stores its object twice: in an owning vector, and in a raw-pointer list
 * that the lookups scan from the front. Positions in those lists serve as indices, so nothing here
 * reorders or removes entries. Skins key their attachments by slot index and name, which lets one
 * skin find its counterpart to whatever another skin put in a slot.
 */
#include "Skeleton/SkeletonData.h"

#include "Skeleton/Animation.h"
#include "Skeleton/Attachments.h"
#include "Skeleton/Skeleton.h"

namespace spine {

// ---------------------------------------------------------------------------------------------- Skin

Skin::Skin(const String& name) : mName(name) {}
// Defined here rather than in the header because destroying the owned attachments needs the
// complete Attachment type, which the header only forward-declares.
Skin::~Skin() = default;

void Skin::setAttachment(size_t slotIndex, const String& name, std::unique_ptr<Attachment> attachment)
{
    // Assigning over an existing key destroys the attachment it held, so raw pointers handed out
    // for that key earlier become invalid.
    mAttachments.entries[{slotIndex, name}] = std::move(attachment);
}

Attachment* Skin::getAttachment(size_t slotIndex, const String& name) const
{
    // find() rather than operator[], which would insert an empty entry for an unknown key.
    auto it = mAttachments.entries.find({slotIndex, name});
    return it == mAttachments.entries.end() ? nullptr : it->second.get();
}

void Skin::findNamesForSlot(size_t slotIndex, Vector<String>& names) const
{
    // Appends without clearing `names`. The map orders entries by slot, then name, so the names of
    // one slot arrive sorted.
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
    // The attachments of the old skin drive the loop, so slots showing something from elsewhere
    // are left as they are.
    Vector<Slot*>& slots = skeleton.getSlots();
    for (const auto& [key, attachment] : oldSkin.mAttachments.entries) {
        // A skin may hold an index beyond this skeleton's slots; such an entry is skipped.
        if (key.first >= slots.size())
            continue;
        Slot& slot = *slots[key.first];
        // Compares by address: the slot must show this very object, not merely one with the same
        // name.
        if (slot.getAttachment() != attachment.get())
            continue;
        // Without a counterpart in this skin the slot keeps showing the old skin's attachment.
        if (Attachment* replacement = getAttachment(key.first, key.second))
            slot.setAttachment(replacement);
    }
}

// -------------------------------------------------------------------------------------- SkeletonData

SkeletonData::SkeletonData() = default;
SkeletonData::~SkeletonData() = default;

namespace {
// Linear search; returns the first match, or -1 when no name matches.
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

namespace {
/// Keeps `item` alive in `owner` and lists it; returns the listed pointer.
template <typename T, typename Owned>
T* adopt(std::unique_ptr<T> item, std::vector<std::unique_ptr<Owned>>& owner, Vector<T*>& list)
{
    // List first: after the move below, `item` is empty and get() would give null.
    list.push_back(item.get());
    owner.push_back(std::move(item));
    return list.back();
}
}  // namespace

BoneData* SkeletonData::addBone(std::unique_ptr<BoneData> bone) { return adopt(std::move(bone), mOwnedBones, mBones); }
SlotData* SkeletonData::addSlot(std::unique_ptr<SlotData> slot) { return adopt(std::move(slot), mOwnedSlots, mSlots); }
Skin* SkeletonData::addSkin(std::unique_ptr<Skin> skin) { return adopt(std::move(skin), mOwnedSkins, mSkins); }
EventData* SkeletonData::addEvent(std::unique_ptr<EventData> event)
{
    return adopt(std::move(event), mOwnedEvents, mEvents);
}
Animation* SkeletonData::addAnimation(std::unique_ptr<Animation> animation)
{
    return adopt(std::move(animation), mOwnedAnimations, mAnimations);
}
IkConstraintData* SkeletonData::addIkConstraint(std::unique_ptr<IkConstraintData> constraint)
{
    // The three constraint kinds share one owning vector through their base class but keep
    // separate typed lists.
    return adopt(std::move(constraint), mOwnedConstraints, mIkConstraints);
}
TransformConstraintData* SkeletonData::addTransformConstraint(std::unique_ptr<TransformConstraintData> constraint)
{
    return adopt(std::move(constraint), mOwnedConstraints, mTransformConstraints);
}
PathConstraintData* SkeletonData::addPathConstraint(std::unique_ptr<PathConstraintData> constraint)
{
    return adopt(std::move(constraint), mOwnedConstraints, mPathConstraints);
}

}  // namespace spine
