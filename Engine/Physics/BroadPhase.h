#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "Core/Foundation/Array.h"
#include "Core/Foundation/Transform.h"
#include "Physics/Internal/PartnerLists.h"
#include "Physics/Internal/Placement.h"
#include "Physics/Internal/Resolution.h"
#include "Physics/Internal/SlotGrid.h"

namespace Orvax {
class GameObject;
class Space;
}  // namespace Orvax

namespace Orvax::Physics {
class Collider;
class RigidBody;

// What the collision pass reads, laid out flat, and the partners each collider can possibly
// overlap. Every list entry is a slot: dynamic entries first, then static ones, which is exactly
// the order the pass meets its pairs in. Each owner is read once per pass; the pass then works on
// these copies (placements, positions, velocities) and WriteBack hands the changes to the objects
// and bodies. Nothing else runs during the pass, so the copies stay true.
// The table is kept from pass to pass while the lists stay the same. Each slot also keeps fat
// bounds, its bounds grown by a margin, and the list of slots whose fat bounds touch its own;
// only a slot whose bounds leave its fat ones (between passes or when a correction pushes it)
// gets new fat bounds and has its partners found again, so a quiet pass searches nothing.
// Where most slots leave their fat bounds every pass, partners are not kept: the grid then
// files the bounds as they stand and each row searches it (Candidates) for the slots after its
// own, which is why a row takes its own slot out (BeginRow) and the next pass files it again.
class BroadPhase {
public:
    void Sync(const Array<Collider*>& dynamic, const Array<Collider*>& statics);

    int DynamicCount() const { return mDynamicCount; }
    int SlotCount() const { return static_cast<int>(mListed.size()); }
    bool IsUsable(int slot) const { return mUsable[slot] != 0; }
    Collider* ColliderAt(int slot) const { return mListed[slot]; }
    Collider* const* Listed() const { return mListed.data(); }
    const Placement& PlacementOf(int slot) const { return mPlacements[slot]; }
    // Whether the bounds of the two slots touch now.
    bool Touch(int a, int b) const { return Touches(mBounds[a], mBounds[b]); }

    // Per usable slot, ascending, every slot it may pair with (another collider of the same
    // object, or one of an object in the same space; two static slots never) whose fat bounds
    // touch its own. A slot's bounds always lie within its fat ones, so every slot that may
    // touch it now is listed, however the pass has pushed them about.
    PartnerLists& Partners() { return mPartners; }
    // Whether the partners are kept; if not, each row searches for its own.
    bool KeepsPartners() const { return mKeepsPartners; }

    // Without kept partners: slots after `after`, ascending, that may pair with slot and touch
    // its bounds grown by a margin. They stay the only possible partners while slot's bounds
    // lie within the grown ones (StaysInQuery) and no owner of more than one slot moves.
    // Valid until the next call.
    std::span<const int> Candidates(int slot, int after);
    // Without kept partners, rows begin in ascending order, once per pass.
    void BeginRow(int slot);
    bool StaysInQuery(int slot) const { return slot == mQuerySlot && Within(mBounds[slot], mQuery); }
    bool SharesOwner(int owner) const { return mOwners[owner].slotCount > 1; }

    int OwnerOf(int slot) const { return mSlotOwner[slot]; }
    bool HasBody(int owner) const { return mOwners[owner].body != nullptr; }
    Motion& MotionOf(int owner) { return mOwners[owner].motion; }
    // After resolution changed the owner's motion: its slots are placed again (if it moved)
    // and its changes go back at WriteBack.
    void Changed(int owner, bool moved);
    void WriteBack();

    // Stamps the table: slots keep their colliders while it stands.
    std::uint64_t Table() const { return mTable; }
    // Whether no collider is listed twice, so that two slots name two colliders alone.
    bool ListsEachOnce() const { return mListsEachOnce; }

    // Whether list upkeep would move nothing, by the bodies read for this pass: no dynamic
    // collider's body is immovable and no static collider's body movable.
    bool ListsSettled() const { return mSettled; }

private:
    struct Slot {
        int firstOfCollider;  // a collider may be listed twice; its slots share this
        int nextOfOwner;
        int bigIndex;  // place in mBig, -1 when filed in the grid or not at all
        int shape;     // the collider's, as last placed
        Math::Transform offset;
    };
    // What resolution reads and writes of an owner first, in one cache line: a pile meets its
    // owners in no order, and they do not all fit the nearest cache.
    struct alignas(64) Owner {
        Motion motion;
        RigidBody* body;
        int firstSlot;
        int slotCount;
        bool moved, changed;
        // What the read of a pass needs.
        GameObject* object;
        float rotation;
        glm::vec3 scale;
        std::uint64_t readInPass;
        std::uint64_t bodyChanges;  // when body was found, and among how many components
        std::size_t components;
        bool placedBefore;  // since the table was built
        bool kept;          // its rotation and scale are the ones read last pass
        bool stood;         // and its position too
    };

    bool SameLists(const Array<Collider*>& dynamic, const Array<Collider*>& statics) const;
    void Rebuild(const Array<Collider*>& dynamic, const Array<Collider*>& statics);
    int OwnerIndex(Collider* collider);
    void Prefetch(int slot) const;
    void ReadOwner(Owner& owner);
    bool ReadSlot(int slot);
    void Place(int slot, bool regroup);
    void Move(int slot);
    void Refresh(int slot, bool regroup);
    void Refat(int slot);
    void Drop(int slot);
    void FileFat(int slot);
    void Unfile(int slot);
    void LeaveBig(int slot);
    std::size_t Gather(int slot, const ColliderBounds& area, int after, std::vector<int>& out) const;
    void LayOut();
    void FileWithPartners();
    void KeepPartners(bool keep);
    void AdjustSearchMargin();
    bool NeedsLayout() const;
    // Without kept partners: whether a search may still offer the slot in this pass.
    bool Searchable(int s) const { return s >= mDynamicCount || s > mRowBegun; }

    std::vector<Collider*> mListed;
    int mDynamicCount = 0;
    // Per slot: what the pass reads side by side, then the rest.
    std::vector<Placement> mPlacements;
    std::vector<ColliderBounds> mBounds;  // as it stands
    std::vector<glm::vec2> mHalfExtents;  // of mBounds, without the rounding margin
    std::vector<ColliderBounds> mFat;     // holds mBounds while mHasFat
    std::vector<int> mSlotOwner;          // -1: the collider has no owner
    std::vector<std::uint8_t> mUsable;
    std::vector<std::uint8_t> mHasFat;
    std::vector<const Space*> mSpaces;  // its owner's
    std::vector<float> mMarginOf;       // its fat bounds' margin
    std::vector<std::uint64_t> mRefatPass;
    std::vector<Slot> mSlots;
    std::vector<Owner> mOwners;
    SlotGrid mGrid;  // files fat bounds
    PartnerLists mPartners;
    std::vector<int> mBig;  // slots with fat bounds too large for the grid, met by every search
    std::vector<int> mFound, mWere;
    std::vector<int> mChanged;
    std::vector<float> mExtents;
    float mMargin = 0.0f;  // the least margin of fat bounds
    bool mKeepsPartners = true;
    // In this pass so far: fat bounds made again; slots placed again when the pass was read and
    // owners moved by it.
    std::size_t mRefats = 0;
    std::size_t mMoves = 0;
    // Searches without kept partners.
    ColliderBounds mQuery{0.0f, 0.0f, 0.0f, 0.0f};
    int mQuerySlot = -1;
    int mRowBegun = -1;  // the latest row begun in this pass
    float mSearchMargin = 0.0f;
    float mSearchMarginPerCell = 1.0f / 8.0f;
    std::size_t mQueries = 0;  // in the last pass
    std::size_t mRows = 0;
    std::size_t mBigAtLayout = 0;
    std::uint64_t mTable = 0;  // stamps the colliders' bookkeeping of the latest rebuild
    std::uint64_t mPass = 0;
    std::uint64_t mBodyChanges = 0;
    bool mLaidOut = false;
    bool mListsEachOnce = true;
    bool mSettled = true;
};
}  // namespace Orvax::Physics
