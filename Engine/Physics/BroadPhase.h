#pragma once

#include <cstdint>
#include <vector>

#include "Core/Array.h"
#include "Physics/PairFunctions.h"

namespace Orvax
{
    class GameObject;
    class Space;
}

namespace Orvax::Physics
{
    class Collider;

    // Finds, for the collision pass, the partners a collider can possibly overlap, without the
    // pass losing any of its all-pairs behaviour. Every list entry is a slot: dynamic entries
    // first, then static ones, which is exactly the order the pass meets its pairs in. Slots sit
    // in a hashed uniform grid by their bounds; when resolution moves an owner its slots are
    // re-entered, so later queries see the corrected positions. Stale grid entries are harmless:
    // every candidate is checked against its current bounds.
    class BroadPhase
    {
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
        struct Slot
        {
            Collider* collider;
            const GameObject* owner;
            const Space* space;
            ColliderBounds bounds;
            int nextOfCollider; // next slot of the same collider (a collider may be listed twice)
            bool usable;
            bool big; // spans too many cells: kept in mBigSlots instead of the grid
        };
        struct CellRange
        {
            std::int32_t x0, y0, x1, y1;
        };
        struct Bucket
        {
            std::uint64_t key;
            std::uint32_t generation; // the bucket is in use when this equals mGeneration
            int head;
        };
        struct Entry
        {
            int slot;
            int next;
        };

        void ChooseCellSize();
        CellRange RangeOf(const ColliderBounds& b) const;
        void Enter(int slot);
        void ReadSlot(int slot);
        int& CellHead(std::int32_t x, std::int32_t y);
        const Bucket* FindCell(std::int32_t x, std::int32_t y) const;
        void Rehash(std::size_t capacity);
        bool Accepts(int slot, int other, int after);

        std::vector<Slot> mSlots;
        std::vector<Bucket> mBuckets;
        std::vector<Entry> mEntries;
        std::vector<int> mBigSlots;
        std::vector<std::uint32_t> mSeen;
        std::vector<int> mCandidates;
        std::size_t mUsedBuckets = 0;
        std::uint32_t mGeneration = 0;
        std::uint32_t mStamp = 0;
        std::uint64_t mPass = 0;
        float mInvCell = 1.0f;
    };
}
