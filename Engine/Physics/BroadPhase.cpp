#include "Physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Core/GameObject.h"
#include "Physics/Collider.h"
#include "Physics/FindComponent.h"
#include "Physics/Internal/BodyChanges.h"
#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
constexpr std::size_t kExtentSamples = 256;
// The margin queries grow by, as a share of the finest cell. It follows how often a row's
// corrections carry its collider out of its query: a wide margin costs every query, a narrow
// one costs queries again where bodies are pushed about (a pile).
constexpr float kLeastMarginPerCell = 1.0f / 32.0f;
constexpr float kMostMarginPerCell = 0.5f;

bool Touches(const ColliderBounds& a, const ColliderBounds& b)
{
    return a.minX <= b.maxX && b.minX <= a.maxX && a.minY <= b.maxY && b.minY <= a.maxY;
}

bool Within(const ColliderBounds& inner, const ColliderBounds& outer)
{
    return inner.minX >= outer.minX && inner.minY >= outer.minY && inner.maxX <= outer.maxX && inner.maxY <= outer.maxY;
}

ColliderBounds Grown(const ColliderBounds& b, float margin)
{
    return {b.minX - margin, b.minY - margin, b.maxX + margin, b.maxY + margin};
}

template <typename T>
bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

// Candidate lists are short and nearly sorted already (cells are walked in order).
void SortShort(std::vector<int>& v)
{
    for (std::size_t i = 1; i < v.size(); ++i) {
        const int x = v[i];
        std::size_t j = i;
        for (; j > 0 && v[j - 1] > x; --j)
            v[j] = v[j - 1];
        v[j] = x;
    }
}
}  // namespace

bool BroadPhase::SameLists(const Array<Collider*>& dynamic, const Array<Collider*>& statics) const
{
    const std::size_t n = dynamic.size();
    if (static_cast<int>(n) != mDynamicCount || n + statics.size() != mListed.size())
        return false;
    return (n == 0 || std::memcmp(dynamic.begin(), mListed.data(), n * sizeof(Collider*)) == 0) &&
           (statics.empty() ||
            std::memcmp(statics.begin(), mListed.data() + n, statics.size() * sizeof(Collider*)) == 0);
}

void BroadPhase::Sync(const Array<Collider*>& dynamic, const Array<Collider*>& statics)
{
    if (!SameLists(dynamic, statics))
        Rebuild(dynamic, statics);
    ++mPass;
    mBodyChanges = BodyChanges();
    for (std::size_t s = 0; s < mSlots.size(); ++s) {
        if (ReadSlot(static_cast<int>(s)))
            continue;
        // A listed collider changed owner since the table was built.
        Rebuild(dynamic, statics);
        Sync(dynamic, statics);
        return;
    }
    if (!mLaidOut || NeedsLayout())
        LayOut();
    else if (mGrid.NeedsPacking())
        mGrid.Pack();
    AdjustMargin();
}

void BroadPhase::AdjustMargin()
{
    if (mRows > 0) {
        const float requeriesPerRow = static_cast<float>(mQueries - mRows) / static_cast<float>(mRows);
        if (requeriesPerRow > 0.25f)
            mMarginPerCell = std::min(kMostMarginPerCell, mMarginPerCell * 1.5f);
        else if (requeriesPerRow < 0.05f)
            mMarginPerCell = std::max(kLeastMarginPerCell, mMarginPerCell * 0.8f);
    }
    mQueries = mRows = 0;
    mMargin = mGrid.CellSize() * mMarginPerCell;
}

void BroadPhase::Rebuild(const Array<Collider*>& dynamic, const Array<Collider*>& statics)
{
    ++mTable;
    mListed.assign(dynamic.begin(), dynamic.end());
    mListed.insert(mListed.end(), statics.begin(), statics.end());
    mDynamicCount = static_cast<int>(dynamic.size());
    mSlots.resize(mListed.size());
    mBounds.resize(mListed.size());
    mSpaces.resize(mListed.size());
    mOwners.clear();
    for (std::size_t s = 0; s < mListed.size(); ++s) {
        Slot& slot = mSlots[s];
        Collider* collider = mListed[s];
        slot.collider = collider;
        if (collider->mSlotTable != mTable) {
            collider->mSlotTable = mTable;
            collider->mFirstSlot = static_cast<int>(s);
        }
        slot.firstOfCollider = collider->mFirstSlot;
        slot.owner = OwnerIndex(collider);
        slot.bigIndex = -1;
        slot.usable = false;
        slot.nextOfOwner = -1;
        if (slot.owner >= 0) {
            Owner& owner = mOwners[slot.owner];
            slot.nextOfOwner = owner.firstSlot;
            owner.firstSlot = static_cast<int>(s);
            ++owner.slotCount;
        }
    }
    mBig.clear();
    mGrid.Reset(mSlots.size());
    mLaidOut = false;
}

// The owner's entry, made on first sight; every collider of the owner is told its index, so
// that its other listed colliders find the same entry.
int BroadPhase::OwnerIndex(Collider* collider)
{
    GameObject* object = collider->GetParent();
    if (!object)
        return -1;
    if (collider->mOwnerTable == mTable)
        return collider->mOwnerIndex;
    const int index = static_cast<int>(mOwners.size());
    Owner owner{};
    owner.object = object;
    owner.firstSlot = -1;
    owner.bodyChanges = ~std::uint64_t{0};
    mOwners.push_back(owner);
    for (std::size_t k = 0; k < object->GetComponentCount(); ++k) {
        if (Collider* sibling = dynamic_cast<Collider*>(object->GetComponent(k))) {
            sibling->mOwnerTable = mTable;
            sibling->mOwnerIndex = index;
        }
    }
    collider->mOwnerTable = mTable;
    collider->mOwnerIndex = index;
    return index;
}

void BroadPhase::ReadOwner(Owner& owner)
{
    owner.readInPass = mPass;
    GameObject* object = owner.object;
    const float rotation = object->GetRotation();
    const glm::vec3 scale = object->GetScale();
    const glm::vec3 position = object->GetPosition();
    // Compared bit for bit: a zero that changed its sign places a collider differently.
    owner.stood = owner.placedBefore && SameBits(rotation, owner.rotation) && SameBits(scale, owner.scale) &&
                  SameBits(position, owner.motion.position);
    owner.placedBefore = true;
    owner.rotation = rotation;
    owner.scale = scale;
    owner.motion.position = position;
    // The body found last time stands while no body came or went and the object's components
    // are as many as then.
    const std::size_t components = object->GetComponentCount();
    if (owner.bodyChanges != mBodyChanges || owner.components != components) {
        owner.body = FindComponent<RigidBody, Collider>(object);
        owner.bodyChanges = mBodyChanges;
        owner.components = components;
    }
    if (owner.body) {
        owner.motion.previousPosition = owner.body->PreviousPosition;
        owner.motion.velocity = owner.body->Velocity;
        owner.motion.invMass = UsableInvMass(owner.body);
    } else {
        owner.motion.invMass = 0.0f;
    }
    owner.moved = owner.changed = false;
}

// The owner is read once it is known to be the collider's: a table kept over a pass may name
// an object that is gone, whose colliders are then gone from the lists as well.
bool BroadPhase::ReadSlot(int s)
{
    Slot& slot = mSlots[s];
    const GameObject* parent = slot.collider->GetParent();
    if (slot.owner < 0 ? parent != nullptr : parent != mOwners[slot.owner].object)
        return false;
    if (slot.owner >= 0 && mOwners[slot.owner].readInPass != mPass)
        ReadOwner(mOwners[slot.owner]);
    const Space* space = parent ? parent->GetSpace() : nullptr;
    const Collider* collider = slot.collider;
    // A collider whose owner, offset, shape and space stand as they were keeps its place.
    const bool stood = slot.owner >= 0 && mOwners[slot.owner].stood && space == mSpaces[s] &&
                       collider->Shape == slot.shape && SameBits(collider->offset, slot.offset);
    if (stood && mLaidOut)
        return true;
    mSpaces[s] = space;
    slot.shape = collider->Shape;
    slot.offset = collider->offset;
    Place(s);
    return true;
}

// Places the slot from its owner's current motion and files it where queries find it.
void BroadPhase::Place(int s)
{
    Slot& slot = mSlots[s];
    if (slot.owner >= 0) {
        const Owner& owner = mOwners[slot.owner];
        slot.usable = Physics::Place(owner.motion.position, owner.rotation, owner.scale, slot.offset, slot.shape,
                                     slot.placement) &&
                      BoundsOf(slot.placement, mBounds[s]);
    } else {
        slot.usable = false;
    }
    if (mLaidOut)
        Enter(s);
}

void BroadPhase::Enter(int s)
{
    Slot& slot = mSlots[s];
    const bool filed = slot.usable && mGrid.File({mBounds[s], s, slot.owner, mSpaces[s]});
    if (!slot.usable)
        mGrid.Unfile(s);
    const bool big = slot.usable && !filed;
    if (big && slot.bigIndex < 0) {
        slot.bigIndex = static_cast<int>(mBig.size());
        mBig.push_back(s);
    } else if (!big && slot.bigIndex >= 0) {
        mSlots[mBig.back()].bigIndex = slot.bigIndex;
        mBig[slot.bigIndex] = mBig.back();
        mBig.pop_back();
        slot.bigIndex = -1;
    }
}

bool BroadPhase::NeedsLayout() const
{
    // Many corners clamped to the border cells, or many slots too large for the cells: the
    // level has moved or changed its sizes since the cells were laid out.
    return mGrid.OutsideCount() > mGrid.FiledCount() / 16 + 4 || mBig.size() > 2 * mBigAtLayout + 8;
}

// Cells from the usable slots: the finest ones as large as most slots (at most twice the
// median extent of an even sample, so that outliers go to coarser levels), over the rectangle
// of their corners.
void BroadPhase::LayOut()
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    ColliderBounds corners{kLargest, kLargest, -kLargest, -kLargest};
    const std::size_t stride = std::max<std::size_t>(1, mSlots.size() / kExtentSamples);
    mExtents.clear();
    for (std::size_t s = 0; s < mSlots.size(); ++s) {
        const ColliderBounds& b = mBounds[s];
        const float extent = std::max(b.maxX - b.minX, b.maxY - b.minY);
        if (!mSlots[s].usable || !std::isfinite(b.minX) || !std::isfinite(b.minY) || !std::isfinite(extent))
            continue;
        corners = {std::min(corners.minX, b.minX), std::min(corners.minY, b.minY), std::max(corners.maxX, b.minX),
                   std::max(corners.maxY, b.minY)};
        if (s % stride == 0)
            mExtents.push_back(extent);
    }
    if (corners.minX > corners.maxX)
        corners = {0.0f, 0.0f, 0.0f, 0.0f};
    float cell = 0.0f;
    if (!mExtents.empty()) {
        std::sort(mExtents.begin(), mExtents.end());
        cell = std::min(mExtents.back(), 2.0f * mExtents[mExtents.size() / 2]);
    }
    mGrid.Layout(corners, cell, mSlots.size());
    mLaidOut = true;
    for (std::size_t s = 0; s < mSlots.size(); ++s)
        Enter(static_cast<int>(s));
    mGrid.Pack();
    mBigAtLayout = mBig.size();
}

bool BroadPhase::Touch(int a, int b) const { return Touches(mBounds[a], mBounds[b]); }

const std::vector<int>& BroadPhase::Candidates(int slot, int after)
{
    mCandidates.clear();
    ++mQueries;
    mRows += after == slot;
    mQuery = Grown(mBounds[slot], mMargin);
    mQuerySlot = slot;
    const int owner = mSlots[slot].owner;
    const Space* space = mSpaces[slot];
    const int ownColliderSlot = mSlots[slot].firstOfCollider;
    auto consider = [&](int s, int otherOwner, const Space* otherSpace, const ColliderBounds& bounds) {
        if (s <= after || !Touches(mQuery, bounds))
            return;
        const bool mayPair = otherOwner == owner ? mSlots[s].firstOfCollider != ownColliderSlot : otherSpace == space;
        if (mayPair)
            mCandidates.push_back(s);
    };
    mGrid.ForEachNear(mQuery, [&](const SlotGrid::Entry& e) { consider(e.slot, e.owner, e.space, e.bounds); });
    for (int s : mBig)
        consider(s, mSlots[s].owner, mSpaces[s], mBounds[s]);
    SortShort(mCandidates);
    return mCandidates;
}

bool BroadPhase::StaysInQuery(int slot) const { return slot == mQuerySlot && Within(mBounds[slot], mQuery); }

void BroadPhase::Changed(int o, bool moved)
{
    Owner& owner = mOwners[o];
    if (!owner.changed)
        mChanged.push_back(o);
    owner.changed = true;
    if (!moved)
        return;
    owner.moved = true;
    for (int s = owner.firstSlot; s != -1; s = mSlots[s].nextOfOwner)
        Place(s);
}

bool BroadPhase::ListsSettled() const
{
    for (std::size_t s = 0; s < mSlots.size(); ++s) {
        const int o = mSlots[s].owner;
        if (o < 0 || !mOwners[o].body)
            continue;
        const bool movable = mOwners[o].motion.invMass > 0.0f;
        if (movable != (static_cast<int>(s) < mDynamicCount))
            return false;
    }
    return true;
}

void BroadPhase::WriteBack()
{
    for (int o : mChanged) {
        Owner& owner = mOwners[o];
        owner.body->Velocity = owner.motion.velocity;
        owner.body->PreviousPosition = owner.motion.previousPosition;
        if (owner.moved)
            owner.object->SetPosition(owner.motion.position);
    }
    mChanged.clear();
}
}  // namespace Orvax::Physics
