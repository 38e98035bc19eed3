#include "Physics/Internal/PairIndex.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <utility>

namespace Orvax::Physics {
namespace {
std::pair<const Collider*, const Collider*> Ordered(const Collider* a, const Collider* b)
{
    // std::less orders unrelated pointers consistently, which the built-in comparison does not
    // promise.
    return std::less<const Collider*>()(a, b) ? std::make_pair(a, b) : std::make_pair(b, a);
}

std::size_t Hash(const Collider* low, const Collider* high)
{
    const auto l = reinterpret_cast<std::uintptr_t>(low);
    const auto h = reinterpret_cast<std::uintptr_t>(high);
    const std::uint64_t mixed = (l * 0x9E3779B97F4A7C15ull) ^ (h * 0xC2B2AE3D27D4EB4Full);
    return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}
}  // namespace

void PairIndex::Build(const Array<CollisionPair>& pairs)
{
    mPairs = nullptr;
    // At most half full, so that probes stay short.
    std::size_t size = 16;
    while (size < 2 * pairs.size())
        size *= 2;
    mBuckets.assign(size, Bucket{nullptr, nullptr, -1, -1});
    mNext.assign(pairs.size(), -1);
    mState.assign(pairs.size() + 1, Open);
    mState.back() = Closed;
    mKeys.assign(1, kEndKey);
    mCursor = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        if (!pairs[i].first || !pairs[i].second)
            continue;
        const auto [low, high] = Ordered(pairs[i].first, pairs[i].second);
        Bucket& bucket = Find(low, high);
        const int index = static_cast<int>(i);
        if (!bucket.low) {
            bucket = {low, high, index, index};
        } else {
            mNext[bucket.last] = index;
            bucket.last = index;
        }
    }
}

// Answers the bucket of the two colliders or the empty one where they belong. The probe ends
// because Build leaves at least half of the buckets empty.
PairIndex::Bucket& PairIndex::Find(const Collider* low, const Collider* high)
{
    const std::size_t mask = mBuckets.size() - 1;
    for (std::size_t at = Hash(low, high) & mask;; at = (at + 1) & mask) {
        Bucket& bucket = mBuckets[at];
        if (!bucket.low || (bucket.low == low && bucket.high == high))
            return bucket;
    }
}

bool PairIndex::KeysName(const Array<CollisionPair>& pairs, const std::vector<std::uint64_t>& keys,
                         Collider* const* listed, std::size_t slots, std::uint8_t* whole)
{
    if (keys.size() != pairs.size())
        return false;
    std::uint64_t last = 0;  // no key is 0: a first slot lies below its second
    bool named = true;
    // Read through locals: a store to whole may alias anything, and would reload the lists' bounds.
    const std::uint64_t* const keyAt = keys.data();
    const CollisionPair* const pairAt = pairs.begin();
    const std::size_t count = keys.size();
    for (std::size_t k = 0; k < count; ++k) {
        const std::uint64_t key = keyAt[k];
        const std::uint64_t first = key >> 32, second = key & 0xFFFFFFFFu;
        if (key <= last || first >= second || second >= slots)
            return false;
        last = key;
        const CollisionPair& pair = pairAt[k];
        named &= (!pair.first || pair.first == listed[first]) & (!pair.second || pair.second == listed[second]);
        if (whole)
            whole[k] = pair.first && pair.second;
    }
    return named;
}

bool PairIndex::BuildSorted(const Array<CollisionPair>& pairs, std::vector<std::uint64_t>& keys,
                            Collider* const* listed, std::size_t slots)
{
    static_assert(Open == 1 && Closed == 0 && Taken == Open + 1, "KeysName marks a pair with both sides 1");
    mState.resize(pairs.size() + 1);
    if (!KeysName(pairs, keys, listed, slots, mState.data()))
        return false;
    mState.back() = Closed;
    mPairs = &pairs;
    mKeys.swap(keys);
    mKeys.push_back(kEndKey);
    mCursor = 0;
    return true;
}

void PairIndex::ListUntaken(std::size_t count, std::vector<std::uint32_t>& untaken) const
{
    untaken.resize(count);
    const std::size_t known = std::min(count, mState.size());
    std::size_t listed = 0;
    for (std::size_t i = 0; i < known; ++i) {  // written always, kept when not taken: no branch
        untaken[listed] = static_cast<std::uint32_t>(i);
        listed += mState[i] != Taken;
    }
    for (std::size_t i = known; i < count; ++i)
        untaken[listed++] = static_cast<std::uint32_t>(i);
    untaken.resize(listed);
}

// A pair without a key met after BuildSorted (recorded while collisions were being told).
int PairIndex::TakeByScan(const Collider* a, const Collider* b)
{
    const auto wanted = Ordered(a, b);
    for (std::size_t i = 0; i < mState.size() && i < mPairs->size(); ++i) {
        const CollisionPair& pair = (*mPairs)[i];
        if (mState[i] == Open && Ordered(pair.first, pair.second) == wanted) {
            mState[i] = Taken;
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PairIndex::Take(const Collider* a, const Collider* b)
{
    if (a && b && mPairs)
        return TakeByScan(a, b);
    if (!a || !b || mBuckets.empty())
        return -1;
    const auto [low, high] = Ordered(a, b);
    Bucket& bucket = Find(low, high);
    if (!bucket.low || bucket.first < 0)
        return -1;
    const int taken = bucket.first;
    bucket.first = mNext[taken];
    mState[taken] = Taken;
    return taken;
}
}  // namespace Orvax::Physics
