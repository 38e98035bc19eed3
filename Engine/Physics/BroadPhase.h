#pragma once

#include <cstdint>
#include <vector>

#include "Core/Foundation/Array.h"
#include "Physics/Internal/PairFunctions.h"

namespace Orvax {
class GameObject;
class Space;
}  // namespace Orvax

namespace Orvax::Physics {
class Collider;

// Finds, for the collision pass, the partners a collider can possibly overlap, without the
// pass losing any of its all-pairs behaviour. Every list entry is a slot: dynamic entries
// first, then static ones, which is exactly the order the pass meets its pairs in. Slots sit
// in a uniform grid by their bounds; coordinates outside the grid clamp to its border cells,
// which keeps every overlap findable. When resolution moves an owner its slots are entered
// again, so later queries see the corrected positions. Stale grid entries are harmless:
// every candidate is checked against its current bounds.
class BroadPhase {
public:
    void Build(const Array<Collider*>& dynamic, const Array<Collider*>& statics, std::uint64_t pass);

    // Slots after `after` whose bounds touch those of slot, in ascending order; the owners
    // of both are the same object or share a space. Valid until the next call.
    const std::vector<int>& Candidates(int slot, int after);

    // Re-reads the bounds of every slot of the owner's colliders.
    void OwnerMoved(GameObject* owner);

    bool IsUsable(int slot) const { return mSlots[slot].usable; }
    Collider* ColliderAt(int slot) const { return mSlots[slot].collider; }

private:
    struct Slot {
        Collider* collider;
        const GameObject* owner;
        const Space* space;
        ColliderBounds bounds;
        int nextOfCollider;  // next slot of the same collider (a collider may be listed twice)
        bool usable;
        bool big;  // spans too many cells: kept in mBigSlots instead of the grid
    };
    struct CellRange {
        int x0, y0, x1, y1;
    };
    struct Entry {
        int slot;
        int next;
    };

    void LayOutGrid();
    int Column(float x) const;
    int Row(float y) const;
    CellRange RangeOf(const ColliderBounds& b) const;
    void Enter(int slot);
    void ReadSlot(int slot);
    bool Accepts(int slot, int other, int after);

    std::vector<Slot> mSlots;
    std::vector<int> mCellHeads;  // first entry of each cell, row by row
    std::vector<Entry> mEntries;
    std::vector<int> mBigSlots;
    std::vector<std::uint32_t> mSeen;
    std::vector<int> mCandidates;
    std::vector<float> mExtents;
    std::uint32_t mStamp = 0;
    std::uint64_t mPass = 0;
    float mOriginX = 0.0f;
    float mOriginY = 0.0f;
    float mInvCell = 1.0f;
    int mColumns = 1;
    int mRows = 1;
};
}  // namespace Orvax::Physics
