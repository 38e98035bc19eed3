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
    // The same pairs known by a key each, first slot << 32 | second slot, as the listed pass
    // records them: a pass then meets the keys of its own pairs in the same order, and taking
    // walks both lists side by side instead of hashing. Only when KeysName holds, checked on the
    // way; the keys are taken then. False, with nothing built, otherwise.
    bool BuildSorted(const Array<CollisionPair>& pairs, std::vector<std::uint64_t>& keys, Collider* const* listed,
                     std::size_t slots);
    // Whether the keys ascend and name their pairs' colliders among the slots (a side destroyed
    // since is null and never matched); `whole`, when given, learns which pairs have both sides (1).
    static bool KeysName(const Array<CollisionPair>& pairs, const std::vector<std::uint64_t>& keys,
                         Collider* const* listed, std::size_t slots, std::uint8_t* whole = nullptr);
    // Index of the earliest pair of the two colliders not taken yet, now taken; -1 when none.
    int Take(const Collider* a, const Collider* b);
    // As Take, for a pair of the key's colliders, answering whether one was taken; keys asked for
    // ascend. After Build, none is found. Free of branches in the common steps: whether a pair
    // persisted follows no pattern.
    bool TakeKey(std::uint64_t key)
    {
        std::size_t at = mCursor;
        at += mKeys[at] < key;  // most steps pass over one ended pair at most
        at += mKeys[at] < key;
        while (mKeys[at] < key)  // the end key stops the walk
            ++at;
        const bool found = (mKeys[at] == key) & (mState[at] == Open);
        mState[at] += found;  // Open becomes Taken
        mCursor = at + found;
        return found;
    }
    bool IsTaken(std::size_t index) const { return index < mState.size() && mState[index] == Taken; }
    // Replaces untaken's contents with the indices below count not taken, ascending.
    void ListUntaken(std::size_t count, std::vector<std::uint32_t>& untaken) const;

private:
    struct Bucket {
        const Collider* low;  // null: empty
        const Collider* high;
        int first, last;  // the pairs of these colliders, chained in list order
    };

    Bucket& Find(const Collider* low, const Collider* high);
    int TakeByScan(const Collider* a, const Collider* b);

    // Per pair: Closed (a side was missing when built: never found), Open, or Taken; one more,
    // Closed, stands beside the end key.
    enum State : std::uint8_t { Closed = 0, Open = 1, Taken = 2 };
    static constexpr std::uint64_t kEndKey = ~std::uint64_t(0);  // above every key of two slots

    std::vector<Bucket> mBuckets;
    std::vector<int> mNext;
    std::vector<std::uint8_t> mState{Closed};
    // After BuildSorted: the pairs, their keys closed by kEndKey, and how far taking got.
    const Array<CollisionPair>* mPairs = nullptr;
    std::vector<std::uint64_t> mKeys{kEndKey};  // its own: a handler may start another pass
    std::size_t mCursor = 0;
};
}  // namespace Orvax::Physics
