#pragma once

#include <cstdint>
#include <vector>

#include "Core/Foundation/Array.h"
#include "Physics/CollisionPair.h"

namespace Orvax::Physics {
// A pass's pairs found again by their two colliders, in either order: each pair is taken once,
// the earliest in list order first. Pairs with a destroyed side are never found.
class PairIndex {
public:
    void Build(const Array<CollisionPair>& pairs);
    // The same pairs known by a key each, strictly ascending, that names their two colliders
    // alone (as the listed pass records them): a pass then meets the keys of its own pairs in the
    // same order, and taking walks both lists side by side instead of hashing.
    void BuildSorted(const Array<CollisionPair>& pairs, const std::vector<std::uint64_t>& keys);
    // Index of the earliest pair of the two colliders not taken yet, now taken; -1 when none.
    int Take(const Collider* a, const Collider* b);
    // As Take, for a pair of the key's colliders; keys asked for ascend. Only after BuildSorted.
    int TakeKey(std::uint64_t key);
    bool IsTaken(std::size_t index) const { return index < mTaken.size() && mTaken[index]; }

private:
    struct Bucket {
        const Collider* low;  // null: empty
        const Collider* high;
        int first, last;  // the pairs of these colliders, chained in list order
    };

    Bucket& Find(const Collider* low, const Collider* high);
    int TakeByScan(const Collider* a, const Collider* b);

    std::vector<Bucket> mBuckets;
    std::vector<int> mNext;
    std::vector<std::uint8_t> mTaken;
    // After BuildSorted: the pairs, their keys, whether each had both sides, and how far taking got.
    const Array<CollisionPair>* mPairs = nullptr;
    std::vector<std::uint64_t> mKeys;  // copied: a handler may start another pass
    std::vector<std::uint8_t> mWhole;
    std::size_t mCursor = 0;
};
}  // namespace Orvax::Physics
