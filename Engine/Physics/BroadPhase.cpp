#include "Physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "Physics/Collider.h"

namespace Orvax::Physics
{
    namespace
    {
        // A slot covering more cells than this is checked against every query instead.
        constexpr std::int64_t kMaxCellsPerSlot = 64;
        constexpr double kCellLimit = 1 << 30;

        std::int32_t CellIndex(float v, float invCell)
        {
            const double cell = std::floor(static_cast<double>(v) * invCell);
            return static_cast<std::int32_t>(std::clamp(cell, -kCellLimit, kCellLimit));
        }

        std::uint64_t CellKey(std::int32_t x, std::int32_t y)
        {
            return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
        }

        std::size_t BucketOf(std::uint64_t key, std::size_t capacity)
        {
            return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 17) & (capacity - 1);
        }

        bool Touch(const ColliderBounds& a, const ColliderBounds& b)
        {
            return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
        }
    }

    void BroadPhase::Build(const Array<Collider*>& dynamic, const Array<Collider*>& statics, std::uint64_t pass)
    {
        mPass = pass;
        if (++mGeneration == 0)
        {
            for (Bucket& b : mBuckets)
                b.generation = 0;
            mGeneration = 1;
        }
        mUsedBuckets = 0;
        mEntries.clear();
        mBigSlots.clear();

        const std::size_t count = dynamic.size() + statics.size();
        mSlots.resize(count);
        mSeen.resize(count, 0);
        for (std::size_t i = 0; i < count; ++i)
        {
            Slot& slot = mSlots[i];
            slot.collider = i < dynamic.size() ? dynamic[i] : statics[i - dynamic.size()];
            Collider* collider = slot.collider;
            if (collider->mBroadPhasePass != pass)
            {
                collider->mBroadPhasePass = pass;
                collider->mFirstSlot = -1;
            }
            slot.nextOfCollider = collider->mFirstSlot;
            collider->mFirstSlot = static_cast<int>(i);
            slot.owner = collider->GetParent();
            slot.space = slot.owner ? slot.owner->GetSpace() : nullptr;
            slot.big = false;
            ReadSlot(static_cast<int>(i));
        }

        ChooseCellSize();
        std::size_t capacity = 64;
        while (capacity < count * 4)
            capacity *= 2;
        if (mBuckets.size() < capacity)
            Rehash(capacity);
        for (std::size_t i = 0; i < count; ++i)
        {
            if (mSlots[i].usable)
                Enter(static_cast<int>(i));
        }
    }

    void BroadPhase::ReadSlot(int slot)
    {
        Slot& s = mSlots[slot];
        s.usable = ComputeColliderBounds(s.collider, s.bounds);
    }

    void BroadPhase::ChooseCellSize()
    {
        // The median extent: outliers (a long floor, a speck) do not set the scale of the grid.
        std::vector<float> extents;
        extents.reserve(mSlots.size());
        for (const Slot& s : mSlots)
        {
            const float extent = std::fmax(s.bounds.maxX - s.bounds.minX, s.bounds.maxY - s.bounds.minY);
            if (s.usable && std::isfinite(extent))
                extents.push_back(extent);
        }
        float cell = 1.0f;
        if (!extents.empty())
        {
            std::nth_element(extents.begin(), extents.begin() + extents.size() / 2, extents.end());
            cell = extents[extents.size() / 2];
        }
        if (!(cell > 1e-30f) || !std::isfinite(cell))
            cell = 1.0f;
        mInvCell = 1.0f / cell;
    }

    BroadPhase::CellRange BroadPhase::RangeOf(const ColliderBounds& b) const
    {
        return {CellIndex(b.minX, mInvCell), CellIndex(b.minY, mInvCell), CellIndex(b.maxX, mInvCell),
                CellIndex(b.maxY, mInvCell)};
    }

    void BroadPhase::Enter(int slot)
    {
        Slot& s = mSlots[slot];
        const CellRange r = RangeOf(s.bounds);
        const std::int64_t cells = (static_cast<std::int64_t>(r.x1) - r.x0 + 1) * (static_cast<std::int64_t>(r.y1) - r.y0 + 1);
        if (cells > kMaxCellsPerSlot)
        {
            if (!s.big)
                mBigSlots.push_back(slot);
            s.big = true;
            return;
        }
        s.big = false;
        for (std::int32_t y = r.y0; y <= r.y1; ++y)
        {
            for (std::int32_t x = r.x0; x <= r.x1; ++x)
            {
                int& head = CellHead(x, y);
                mEntries.push_back({slot, head});
                head = static_cast<int>(mEntries.size() - 1);
            }
        }
    }

    int& BroadPhase::CellHead(std::int32_t x, std::int32_t y)
    {
        if ((mUsedBuckets + 1) * 2 > mBuckets.size())
            Rehash(mBuckets.size() * 2);
        const std::uint64_t key = CellKey(x, y);
        const std::size_t mask = mBuckets.size() - 1;
        for (std::size_t i = BucketOf(key, mBuckets.size());; i = (i + 1) & mask)
        {
            Bucket& b = mBuckets[i];
            if (b.generation != mGeneration)
            {
                b = {key, mGeneration, -1};
                ++mUsedBuckets;
                return b.head;
            }
            if (b.key == key)
                return b.head;
        }
    }

    const BroadPhase::Bucket* BroadPhase::FindCell(std::int32_t x, std::int32_t y) const
    {
        const std::uint64_t key = CellKey(x, y);
        const std::size_t mask = mBuckets.size() - 1;
        for (std::size_t i = BucketOf(key, mBuckets.size());; i = (i + 1) & mask)
        {
            const Bucket& b = mBuckets[i];
            if (b.generation != mGeneration)
                return nullptr;
            if (b.key == key)
                return &b;
        }
    }

    void BroadPhase::Rehash(std::size_t capacity)
    {
        std::vector<Bucket> old;
        old.swap(mBuckets);
        mBuckets.assign(std::max<std::size_t>(capacity, 64), Bucket{0, 0, -1});
        const std::size_t mask = mBuckets.size() - 1;
        for (const Bucket& b : old)
        {
            if (b.generation != mGeneration)
                continue;
            std::size_t i = BucketOf(b.key, mBuckets.size());
            while (mBuckets[i].generation == mGeneration)
                i = (i + 1) & mask;
            mBuckets[i] = b;
        }
    }

    bool BroadPhase::Accepts(int slot, int other, int after)
    {
        if (other <= after || mSeen[other] == mStamp)
            return false;
        mSeen[other] = mStamp;
        const Slot& me = mSlots[slot];
        const Slot& o = mSlots[other];
        if (!o.usable || (me.owner != o.owner && me.space != o.space))
            return false;
        return Touch(me.bounds, o.bounds);
    }

    const std::vector<int>& BroadPhase::Candidates(int slot, int after)
    {
        mCandidates.clear();
        if (++mStamp == 0)
        {
            std::fill(mSeen.begin(), mSeen.end(), 0u);
            mStamp = 1;
        }
        const Slot& me = mSlots[slot];
        if (me.big)
        {
            for (int other = after + 1; other < static_cast<int>(mSlots.size()); ++other)
            {
                if (Accepts(slot, other, after))
                    mCandidates.push_back(other);
            }
            return mCandidates;
        }
        const CellRange r = RangeOf(me.bounds);
        for (std::int32_t y = r.y0; y <= r.y1; ++y)
        {
            for (std::int32_t x = r.x0; x <= r.x1; ++x)
            {
                const Bucket* cell = FindCell(x, y);
                for (int e = cell ? cell->head : -1; e != -1; e = mEntries[e].next)
                {
                    if (Accepts(slot, mEntries[e].slot, after))
                        mCandidates.push_back(mEntries[e].slot);
                }
            }
        }
        for (int other : mBigSlots)
        {
            if (Accepts(slot, other, after))
                mCandidates.push_back(other);
        }
        std::sort(mCandidates.begin(), mCandidates.end());
        return mCandidates;
    }

    void BroadPhase::OwnerMoved(GameObject* owner)
    {
        for (std::size_t k = 0; k < owner->GetComponentCount(); ++k)
        {
            Collider* collider = dynamic_cast<Collider*>(owner->GetComponent(k));
            if (!collider || collider->mBroadPhasePass != mPass)
                continue;
            for (int s = collider->mFirstSlot; s != -1; s = mSlots[s].nextOfCollider)
            {
                ReadSlot(s);
                if (mSlots[s].usable)
                    Enter(s);
            }
        }
    }
}
