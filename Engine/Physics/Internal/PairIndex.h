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
    // Index of the earliest pair of the two colliders not taken yet, now taken; -1 when none.
    int Take(const Collider* a, const Collider* b);
    bool IsTaken(std::size_t index) const { return index < mTaken.size() && mTaken[index]; }

private:
    struct Bucket {
        const Collider* low;  // null: empty
        const Collider* high;
        int first, last;  // the pairs of these colliders, chained in list order
    };

    Bucket& Find(const Collider* low, const Collider* high);

    std::vector<Bucket> mBuckets;
    std::vector<int> mNext;
    std::vector<std::uint8_t> mTaken;
};
}  // namespace Orvax::Physics
