#include "Physics/BroadPhase.h"

#include <algorithm>
#include <cmath>

#include "Core/GameObject.h"
#include "Physics/Collider.h"
#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
// A slot covering more cells than this is checked against every query instead.
constexpr int kMaxCellsPerSlot = 64;
// Cells per slot the grid may use at most; sparse levels get larger cells.
constexpr double kCellsPerSlot = 4.0;
constexpr std::size_t kExtentSamples = 256;

bool Touch(const ColliderBounds& a, const ColliderBounds& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

// Subtracting, scaling by a positive factor and clamping never reorder two coordinates,
// so two overlapping intervals always share a cell.
int CellOf(float v, float origin, float invCell, int count)
{
    const float cell = (v - origin) * invCell;
    if (!(cell > 0.0f))
        return 0;
    if (cell >= static_cast<float>(count - 1))
        return count - 1;
    return static_cast<int>(cell);
}
}  // namespace

void BroadPhase::Build(const Array<Collider*>& dynamic, const Array<Collider*>& statics, std::uint64_t pass)
{
    mPass = pass;
    mEntries.clear();
    mBigSlots.clear();

    const std::size_t count = dynamic.size() + statics.size();
    mSlots.resize(count);
    mSeen.resize(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        Slot& slot = mSlots[i];
        slot.collider = i < dynamic.size() ? dynamic[i] : statics[i - dynamic.size()];
        Collider* collider = slot.collider;
        if (collider->mBroadPhasePass != pass) {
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

    LayOutGrid();
    for (std::size_t i = 0; i < count; ++i) {
        if (mSlots[i].usable)
            Enter(static_cast<int>(i));
    }
}

void BroadPhase::ReadSlot(int slot)
{
    Slot& s = mSlots[slot];
    s.usable = ComputeColliderBounds(s.collider, s.bounds);
}

void BroadPhase::LayOutGrid()
{
    // The median extent (of an even sample) sets the cell size: outliers (a long floor, a
    // speck) do not.
    const std::size_t stride = std::max<std::size_t>(1, mSlots.size() / kExtentSamples);
    mExtents.clear();
    float minX = 0.0f, minY = 0.0f, maxX = 0.0f, maxY = 0.0f;
    bool any = false;
    for (std::size_t i = 0; i < mSlots.size(); ++i) {
        const Slot& s = mSlots[i];
        const ColliderBounds& b = s.bounds;
        if (!s.usable || !std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(b.maxX) ||
            !std::isfinite(b.maxY))
            continue;
        const float width = b.maxX - b.minX;
        const float height = b.maxY - b.minY;
        const float extent = width > height ? width : height;
        if (i % stride == 0 && std::isfinite(extent))
            mExtents.push_back(extent);
        if (!any) {
            minX = b.minX;
            minY = b.minY;
            maxX = b.maxX;
            maxY = b.maxY;
            any = true;
        }
        minX = b.minX < minX ? b.minX : minX;
        minY = b.minY < minY ? b.minY : minY;
        maxX = b.maxX > maxX ? b.maxX : maxX;
        maxY = b.maxY > maxY ? b.maxY : maxY;
    }
    double cell = 1.0;
    if (!mExtents.empty()) {
        std::nth_element(mExtents.begin(), mExtents.begin() + mExtents.size() / 2, mExtents.end());
        cell = mExtents[mExtents.size() / 2];
    }
    const double spanX = static_cast<double>(maxX) - minX;
    const double spanY = static_cast<double>(maxY) - minY;
    const double budget = kCellsPerSlot * static_cast<double>(mSlots.size()) + 64.0;
    if (!(cell > 0.0) || !std::isfinite(cell))
        cell = std::fmax(std::fmax(spanX, spanY), 1.0);
    // Widen the cells until the grid fits the budget.
    double columns = std::floor(spanX / cell) + 1.0;
    double rows = std::floor(spanY / cell) + 1.0;
    if (columns * rows > budget) {
        cell *= std::sqrt(columns * rows / budget) * 1.01;
        columns = std::floor(spanX / cell) + 1.0;
        rows = std::floor(spanY / cell) + 1.0;
    }
    mColumns = static_cast<int>(std::clamp(columns, 1.0, budget));
    mRows = static_cast<int>(std::clamp(rows, 1.0, budget));
    mOriginX = minX;
    mOriginY = minY;
    mInvCell = static_cast<float>(1.0 / cell);
    if (!std::isfinite(mInvCell) || !(mInvCell > 0.0f))
        mInvCell = 1.0f;
    mCellHeads.assign(static_cast<std::size_t>(mColumns) * mRows, -1);
}

inline int BroadPhase::Column(float x) const { return CellOf(x, mOriginX, mInvCell, mColumns); }

inline int BroadPhase::Row(float y) const { return CellOf(y, mOriginY, mInvCell, mRows); }

BroadPhase::CellRange BroadPhase::RangeOf(const ColliderBounds& b) const
{
    return {Column(b.minX), Row(b.minY), Column(b.maxX), Row(b.maxY)};
}

void BroadPhase::Enter(int slot)
{
    Slot& s = mSlots[slot];
    const CellRange r = RangeOf(s.bounds);
    if (std::int64_t(r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerSlot) {
        if (!s.big)
            mBigSlots.push_back(slot);
        s.big = true;
        return;
    }
    s.big = false;
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            int& head = mCellHeads[static_cast<std::size_t>(y) * mColumns + x];
            mEntries.push_back({slot, head});
            head = static_cast<int>(mEntries.size() - 1);
        }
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
    if (++mStamp == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mStamp = 1;
    }
    const Slot& me = mSlots[slot];
    if (me.big) {
        for (int other = after + 1; other < static_cast<int>(mSlots.size()); ++other) {
            if (Accepts(slot, other, after))
                mCandidates.push_back(other);
        }
        return mCandidates;
    }
    const CellRange r = RangeOf(me.bounds);
    for (int y = r.y0; y <= r.y1; ++y) {
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int e = mCellHeads[static_cast<std::size_t>(y) * mColumns + x]; e != -1; e = mEntries[e].next) {
                if (Accepts(slot, mEntries[e].slot, after))
                    mCandidates.push_back(mEntries[e].slot);
            }
        }
    }
    for (int other : mBigSlots) {
        if (Accepts(slot, other, after))
            mCandidates.push_back(other);
    }
    std::sort(mCandidates.begin(), mCandidates.end());
    return mCandidates;
}

void BroadPhase::OwnerMoved(GameObject* owner)
{
    for (std::size_t k = 0; k < owner->GetComponentCount(); ++k) {
        Component* component = owner->GetComponent(k);
        if (&typeid(*component) == &typeid(RigidBody))
            continue;
        Collider* collider = dynamic_cast<Collider*>(component);
        if (!collider || collider->mBroadPhasePass != mPass)
            continue;
        for (int s = collider->mFirstSlot; s != -1; s = mSlots[s].nextOfCollider) {
            ReadSlot(s);
            if (mSlots[s].usable)
                Enter(s);
        }
    }
}
}  // namespace Orvax::Physics
