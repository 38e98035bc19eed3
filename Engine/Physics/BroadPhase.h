#pragma once

#include <cstdint>
#include <vector>

#include "Core/Foundation/Array.h"
#include "Core/Foundation/Transform.h"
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

// What the collision pass reads, laid out flat, and the search for the partners a collider can
// possibly overlap. Every list entry is a slot: dynamic entries first, then static ones, which
// is exactly the order the pass meets its pairs in. Each owner is read once per pass; the pass
// then works on these copies (placements, positions, velocities) and WriteBack hands the
// changes to the objects and bodies. Nothing else runs during the pass, so the copies stay true.
// The table is kept from pass to pass while the lists stay the same; a collider that stands as
// it was keeps its placement, and the grid moves a slot only when its corner leaves its cell.
class BroadPhase {
public:
    void Sync(const Array<Collider*>& dynamic, const Array<Collider*>& statics);

    int DynamicCount() const { return mDynamicCount; }
    bool IsUsable(int slot) const { return mSlots[slot].usable; }
    Collider* ColliderAt(int slot) const { return mSlots[slot].collider; }
    const Placement& PlacementOf(int slot) const { return mSlots[slot].placement; }
    // Whether the bounds of the two slots touch now.
    bool Touch(int a, int b) const;

    // Slots after `after`, ascending, that may pair with slot (another collider, of the same
    // object or of one in the same space) and touch slot's bounds grown by a margin. They stay
    // the only possible partners while slot's bounds lie within the grown ones (StaysInQuery)
    // and no owner of more than one slot moves. Valid until the next call.
    const std::vector<int>& Candidates(int slot, int after);
    bool StaysInQuery(int slot) const;

    int OwnerOf(int slot) const { return mSlots[slot].owner; }
    bool HasBody(int owner) const { return mOwners[owner].body != nullptr; }
    bool SharesOwner(int owner) const { return mOwners[owner].slotCount > 1; }
    Motion& MotionOf(int owner) { return mOwners[owner].motion; }
    // After resolution changed the owner's motion: its slots are placed again (if it moved)
    // and its changes go back at WriteBack.
    void Changed(int owner, bool moved);
    void WriteBack();

    // Whether list upkeep would move nothing, by the bodies read for this pass: no dynamic
    // collider's body is immovable and no static collider's body movable.
    bool ListsSettled() const;

private:
    struct Slot {
        Collider* collider;
        int owner;            // -1: the collider has no owner
        int firstOfCollider;  // a collider may be listed twice; its slots share this
        int nextOfOwner;
        int bigIndex;  // place in mBig, -1 when filed in the grid
        int shape;     // the collider's, as last placed
        Math::Transform offset;
        Placement placement;
        bool usable;
    };
    struct Owner {
        GameObject* object;
        RigidBody* body;
        float rotation;
        glm::vec3 scale;
        Motion motion;
        int firstSlot;
        int slotCount;
        std::uint64_t readInPass;
        std::uint64_t bodyChanges;  // when body was found, and among how many components
        std::size_t components;
        bool placedBefore;  // since the table was built
        bool stood;         // its transform is the one read last pass
        bool moved, changed;
    };

    bool SameLists(const Array<Collider*>& dynamic, const Array<Collider*>& statics) const;
    void Rebuild(const Array<Collider*>& dynamic, const Array<Collider*>& statics);
    int OwnerIndex(Collider* collider);
    void ReadOwner(Owner& owner);
    bool ReadSlot(int slot);
    void Place(int slot);
    void Enter(int slot);
    void LayOut();
    bool NeedsLayout() const;
    void AdjustMargin();

    std::vector<Collider*> mListed;
    int mDynamicCount = 0;
    std::vector<Slot> mSlots;
    std::vector<ColliderBounds> mBounds;  // per slot, as it stands
    std::vector<const Space*> mSpaces;    // per slot, its owner's
    std::vector<Owner> mOwners;
    SlotGrid mGrid;
    std::vector<int> mBig;  // usable slots too large for the grid, met by every query
    std::vector<int> mCandidates;
    std::vector<int> mChanged;
    std::vector<float> mExtents;
    ColliderBounds mQuery{0.0f, 0.0f, 0.0f, 0.0f};
    int mQuerySlot = -1;
    float mMargin = 0.0f;
    float mMarginPerCell = 1.0f / 8.0f;
    std::size_t mQueries = 0;  // in the last pass
    std::size_t mRows = 0;
    std::size_t mBigAtLayout = 0;
    std::uint64_t mTable = 0;  // stamps the colliders' bookkeeping of the latest rebuild
    std::uint64_t mPass = 0;
    std::uint64_t mBodyChanges = 0;
    bool mLaidOut = false;
};
}  // namespace Orvax::Physics
