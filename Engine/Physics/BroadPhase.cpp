#include "Physics/BroadPhase.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "Core/GameObject.h"
#include "Physics/Collider.h"
#include "Physics/FindComponent.h"
#include "Physics/Internal/BodyChanges.h"
#include "Physics/Internal/SmallSort.h"
#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
constexpr std::size_t kExtentSamples = 256;
// The least margin fat bounds are grown by, as a share of the median extent: a wide one lists
// more partners that do not touch, a narrow one has slots pushed about find theirs again.
constexpr float kMarginPerExtent = 1.0f / 8.0f;
// How far a slot's own margin may grow over the least one.
constexpr float kMostMarginGrowth = 8.0f;
// The margin searches grow by while no partners are kept, as a share of the finest cell. It
// follows how often a row's corrections carry its collider out of its search.
constexpr float kLeastSearchMarginPerCell = 1.0f / 32.0f;
constexpr float kMostSearchMarginPerCell = 0.5f;
// The finest cells against most slots' extent. Twice as large, a search reads about four cells
// of a few entries each, where cells as large as the slots had it read nine: the end of each
// cell's entries is a branch mispredicted as often as not.
constexpr float kCellsPerExtent = 2.0f;
// Slots read ahead of the one being read, so that their objects are on the way from memory.
constexpr int kReadAhead = 8;

// Fat bounds far larger than the slot need (its shape shrank) are made again.
bool TooLoose(const ColliderBounds& b, const ColliderBounds& fat, float margin)
{
    return fat.maxX - fat.minX > 2.0f * (b.maxX - b.minX) + 8.0f * margin ||
           fat.maxY - fat.minY > 2.0f * (b.maxY - b.minY) + 8.0f * margin;
}

void PrefetchObject(const void* object, std::size_t size)
{
    const char* bytes = static_cast<const char*>(object);
    for (std::size_t at = 0; at < size; at += 64)
        __builtin_prefetch(bytes + at);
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
    mRowBegun = -1;
    mBodyChanges = BodyChanges();
    mSettled = true;
    const std::size_t refatsLastPass = mRefats;
    const std::size_t movesLastPass = mMoves;
    mRefats = mMoves = 0;
    const int count = static_cast<int>(mListed.size());
    for (int s = 0; s < count; ++s) {
        if (s + kReadAhead < count)
            Prefetch(s + kReadAhead);
        if (ReadSlot(s))
            continue;
        // A listed collider changed owner since the table was built.
        Rebuild(dynamic, statics);
        Sync(dynamic, statics);
        return;
    }
    if (!mLaidOut || NeedsLayout())
        LayOut();
    else if (mKeepsPartners && refatsLastPass > mListed.size() / 4)
        KeepPartners(false);
    else if (!mKeepsPartners && movesLastPass <= mListed.size() / 32)
        KeepPartners(true);
    else if (mGrid.NeedsPacking())
        mGrid.Pack();
    if (mPartners.NeedsPacking())
        mPartners.Pack();
    AdjustSearchMargin();
}

// Kept partners pay off while few slots leave their fat bounds in a pass. Where most are pushed
// far every pass (a pile that does not come to rest), each row searches the grid instead, which
// then files the bounds as they stand.
void BroadPhase::KeepPartners(bool keep)
{
    mKeepsPartners = keep;
    LayOut();
}

void BroadPhase::AdjustSearchMargin()
{
    if (mRows > 0) {
        const float requeriesPerRow = static_cast<float>(mQueries - mRows) / static_cast<float>(mRows);
        if (requeriesPerRow > 0.25f)
            mSearchMarginPerCell = std::min(kMostSearchMarginPerCell, mSearchMarginPerCell * 1.5f);
        else if (requeriesPerRow < 0.05f)
            mSearchMarginPerCell = std::max(kLeastSearchMarginPerCell, mSearchMarginPerCell * 0.8f);
    }
    mQueries = mRows = 0;
    mSearchMargin = mGrid.CellSize() * mSearchMarginPerCell;
}

void BroadPhase::Rebuild(const Array<Collider*>& dynamic, const Array<Collider*>& statics)
{
    ++mTable;
    mListed.assign(dynamic.begin(), dynamic.end());
    mListed.insert(mListed.end(), statics.begin(), statics.end());
    mDynamicCount = static_cast<int>(dynamic.size());
    const std::size_t count = mListed.size();
    mSlots.resize(count);
    mPlacements.resize(count);
    mBounds.resize(count);
    mHalfExtents.resize(count);
    mFat.resize(count);
    mSlotOwner.resize(count);
    mUsable.assign(count, 0);
    mHasFat.assign(count, 0);
    mSpaces.resize(count);
    mOwners.clear();
    mListsEachOnce = true;
    for (std::size_t s = 0; s < count; ++s) {
        Slot& slot = mSlots[s];
        Collider* collider = mListed[s];
        if (collider->mSlotTable != mTable) {
            collider->mSlotTable = mTable;
            collider->mFirstSlot = static_cast<int>(s);
        }
        slot.firstOfCollider = collider->mFirstSlot;
        mListsEachOnce = mListsEachOnce && slot.firstOfCollider == static_cast<int>(s);
        const int o = OwnerIndex(collider);
        mSlotOwner[s] = o;
        slot.bigIndex = -1;
        slot.nextOfOwner = -1;
        if (o >= 0) {
            Owner& owner = mOwners[o];
            slot.nextOfOwner = owner.firstSlot;
            owner.firstSlot = static_cast<int>(s);
            ++owner.slotCount;
        }
    }
    mBig.clear();
    mGrid.Reset(count);
    mPartners.Reset(count);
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

// Reading a pass is mostly waiting for objects scattered over memory; asking for them a few
// slots early lets those waits overlap.
void BroadPhase::Prefetch(int s) const
{
    PrefetchObject(mListed[s], sizeof(Collider));
    const int o = mSlotOwner[s];
    if (o < 0)
        return;
    PrefetchObject(mOwners[o].object, sizeof(GameObject));
    if (mOwners[o].body)
        PrefetchObject(mOwners[o].body, sizeof(RigidBody));
}

void BroadPhase::ReadOwner(Owner& owner)
{
    owner.readInPass = mPass;
    GameObject* object = owner.object;
    const float rotation = object->GetRotation();
    const glm::vec3 scale = object->GetScale();
    const glm::vec3 position = object->GetPosition();
    // Compared bit for bit: a zero that changed its sign places a collider differently.
    owner.kept = owner.placedBefore && SameBits(rotation, owner.rotation) && SameBits(scale, owner.scale);
    owner.stood = owner.kept && SameBits(position, owner.motion.position);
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
    const Collider* collider = mListed[s];
    const int o = mSlotOwner[s];
    const GameObject* parent = collider->GetParent();
    if (o < 0 ? parent != nullptr : parent != mOwners[o].object)
        return false;
    if (o >= 0 && mOwners[o].readInPass != mPass)
        ReadOwner(mOwners[o]);
    if (o >= 0 && mOwners[o].body && (mOwners[o].motion.invMass > 0.0f) != (s < mDynamicCount))
        mSettled = false;
    const Space* space = parent ? parent->GetSpace() : nullptr;
    const bool sameSpace = space == mSpaces[s];
    Slot& slot = mSlots[s];
    // A collider whose owner, offset, shape and space stand as they were keeps its place.
    const bool stood = o >= 0 && mOwners[o].stood && sameSpace && collider->Shape == slot.shape &&
                       SameBits(collider->offset, slot.offset);
    if (stood && mLaidOut) {
        // Without kept partners, the last pass took every dynamic slot out of the grid.
        if (!mKeepsPartners && mUsable[s] && s < mDynamicCount)
            FileFat(s);
        return true;
    }
    ++mMoves;
    // Only its owner's position changed: its half extents stand, as Place would find them again.
    if (o >= 0 && mOwners[o].kept && sameSpace && collider->Shape == slot.shape &&
        SameBits(collider->offset, slot.offset) && mUsable[s]) {
        Move(s);
        return true;
    }
    mSpaces[s] = space;
    slot.shape = collider->Shape;
    slot.offset = collider->offset;
    // Who may pair with the slot depends on its space.
    Place(s, !sameSpace);
    return true;
}

// Places the slot from its owner's current motion; its fat bounds follow.
void BroadPhase::Place(int s, bool regroup)
{
    const int o = mSlotOwner[s];
    bool usable = false;
    if (o >= 0) {
        const Owner& owner = mOwners[o];
        const Slot& slot = mSlots[s];
        usable = Physics::Place(owner.motion.position, owner.rotation, owner.scale, slot.offset, slot.shape,
                                mPlacements[s]) &&
                 HalfExtentsOf(mPlacements[s], mHalfExtents[s]);
        if (usable)
            mBounds[s] = BoundsAround(mPlacements[s].centre, mHalfExtents[s]);
    }
    mUsable[s] = usable;
    if (mLaidOut)
        Refresh(s, regroup);
}

// Places a usable slot whose owner only changed its position, as Place would.
void BroadPhase::Move(int s)
{
    Placement& placement = mPlacements[s];
    placement.centre = CentreOf(mOwners[mSlotOwner[s]].motion.position, mSlots[s].offset);
    // It stays usable while its centre is finite. (The flags are bytes, which the compiler takes
    // to touch anything: they are written only when they change.)
    if (!FiniteCentre(placement.centre)) {
        mUsable[s] = 0;
        if (mLaidOut)
            Refresh(s, false);
        return;
    }
    mBounds[s] = BoundsAround(placement.centre, mHalfExtents[s]);
    if (!mLaidOut)
        return;
    if (mKeepsPartners) {
        Refresh(s, false);
        return;
    }
    // As Refresh without kept partners; a slot that stays in its cell has only its entry's bounds
    // brought up to date.
    mFat[s] = mBounds[s];
    if (!mHasFat[s])
        mHasFat[s] = 1;
    if (Searchable(s) && !mGrid.Refile(s, mFat[s]))
        FileFat(s);
}

void BroadPhase::Refresh(int s, bool regroup)
{
    if (!mUsable[s]) {
        Drop(s);
    } else if (!mKeepsPartners) {
        mFat[s] = mBounds[s];
        mHasFat[s] = 1;
        if (Searchable(s))
            FileFat(s);
    } else if (regroup || !mHasFat[s] || !Within(mBounds[s], mFat[s]) || TooLoose(mBounds[s], mFat[s], mMarginOf[s])) {
        Refat(s);
    }
}

// New fat bounds around the slot, and its partners found again: those no longer listed leave
// the lists on both sides, the new ones enter both.
void BroadPhase::Refat(int s)
{
    // A slot that left its fat bounds again soon gets a wider margin, one that stayed long a
    // narrower one: bodies pushed about in a pile stop searching every few corrections.
    const std::uint64_t since = mPass - mRefatPass[s];
    float& margin = mMarginOf[s];
    if (since <= 1)
        margin = std::min(margin * 2.0f, mMargin * kMostMarginGrowth);
    else if (since > 8)
        margin = std::max(margin * 0.5f, mMargin);
    mRefatPass[s] = mPass;
    mFat[s] = Grown(mBounds[s], margin);
    mHasFat[s] = 1;
    ++mRefats;
    FileFat(s);
    const std::size_t found = Gather(s, mFat[s], -1, mFound);
    mWere.assign(mPartners.Count(s), 0);
    for (int k = 0; k < mPartners.Count(s); ++k)
        mWere[k] = mPartners.At(s, k);
    std::size_t w = 0, f = 0;
    while (w < mWere.size() || f < found) {
        if (f == found || (w < mWere.size() && mWere[w] < mFound[f])) {
            mPartners.Remove(mWere[w++], s);
        } else if (w == mWere.size() || mFound[f] < mWere[w]) {
            mPartners.Insert(mFound[f++], s);
        } else {
            ++w;
            ++f;
        }
    }
    mPartners.Assign(s, mFound.data(), static_cast<int>(found));
}

// The slot takes part in nothing: out of every list and out of the grid.
void BroadPhase::Drop(int s)
{
    if (!mHasFat[s])
        return;
    for (int k = 0; k < mPartners.Count(s); ++k)
        mPartners.Remove(mPartners.At(s, k), s);
    mPartners.Clear(s);
    Unfile(s);
    mHasFat[s] = 0;
}

void BroadPhase::FileFat(int s)
{
    Slot& slot = mSlots[s];
    const bool big = !mGrid.File({mFat[s], s, mSlotOwner[s], mSpaces[s]});
    if (big && slot.bigIndex < 0) {
        slot.bigIndex = static_cast<int>(mBig.size());
        mBig.push_back(s);
    } else if (!big) {
        LeaveBig(s);
    }
}

void BroadPhase::Unfile(int s)
{
    mGrid.Unfile(s);
    LeaveBig(s);
}

void BroadPhase::LeaveBig(int s)
{
    Slot& slot = mSlots[s];
    if (slot.bigIndex < 0)
        return;
    mSlots[mBig.back()].bigIndex = slot.bigIndex;
    mBig[slot.bigIndex] = mBig.back();
    mBig.pop_back();
    slot.bigIndex = -1;
}

// Every slot above `after` whose filed bounds touch the area and that may pair with the slot,
// ascending, at the start of out (which only grows); answers how many.
std::size_t BroadPhase::Gather(int slot, const ColliderBounds& area, int after, std::vector<int>& out) const
{
    const int owner = mSlotOwner[slot];
    const Space* space = mSpaces[slot];
    const int ownColliderSlot = mSlots[slot].firstOfCollider;
    // Statics pair only with dynamic slots.
    const int limit = slot >= mDynamicCount ? mDynamicCount : static_cast<int>(mListed.size());
    // Each slot is filed once, so no more pass than there are slots; the grid writes up to three
    // more, and the sort writes its room past them.
    const std::size_t room = mListed.size() + kSmallSortRoom;
    if (out.size() < room)
        out.resize(room);
    const SlotGrid::Search search{area, after, limit, owner, space};
    auto keepOwn = [&](int s) { return s != slot && mSlots[s].firstOfCollider != ownColliderSlot; };
    std::size_t found = mGrid.Find(search, out.data(), keepOwn);
    for (int s : mBig) {
        out[found] = s;
        found += SlotGrid::Keeps(search, {mFat[s], s, mSlotOwner[s], mSpaces[s]}, keepOwn);
    }
    SortSmallAscending(out.data(), found);
    return found;
}

bool BroadPhase::NeedsLayout() const
{
    // Many corners clamped to the border cells, or many slots too large for the cells: the
    // level has moved or changed its sizes since the cells were laid out.
    return mGrid.OutsideCount() > mGrid.FiledCount() / 16 + 4 || mBig.size() > 2 * mBigAtLayout + 8;
}

// Cells from the usable slots: the finest ones twice as large as most slots (as the largest of an
// even sample up to twice its median extent, so that outliers go to coarser levels), over the rectangle
// of their low corners as filed. Every slot is filed anew, with its partners when they are kept.
void BroadPhase::LayOut()
{
    constexpr float kLargest = std::numeric_limits<float>::max();
    const std::size_t count = mListed.size();
    const std::size_t stride = std::max<std::size_t>(1, count / kExtentSamples);
    mExtents.clear();
    for (std::size_t s = 0; s < count; ++s) {
        const ColliderBounds& b = mBounds[s];
        const float extent = std::max(b.maxX - b.minX, b.maxY - b.minY);
        if (mUsable[s] && std::isfinite(extent) && s % stride == 0)
            mExtents.push_back(extent);
    }
    float cell = 0.0f;
    mMargin = 0.0f;
    if (!mExtents.empty()) {
        std::sort(mExtents.begin(), mExtents.end());
        const float median = mExtents[mExtents.size() / 2];
        cell = kCellsPerExtent * *(std::upper_bound(mExtents.begin(), mExtents.end(), 2.0f * median) - 1);
        mMargin = median * kMarginPerExtent;
        // Room in the finest cells for fat bounds of the least margin.
        if (mKeepsPartners)
            cell += 2.0f * mMargin;
    }

    // Over the low corners of what will be filed: fat bounds, or the bounds as they stand.
    const float filedMargin = mKeepsPartners ? mMargin : 0.0f;
    ColliderBounds corners{kLargest, kLargest, -kLargest, -kLargest};
    for (std::size_t s = 0; s < count; ++s) {
        const ColliderBounds fat = Grown(mBounds[s], filedMargin);
        if (!mUsable[s] || !std::isfinite(fat.minX) || !std::isfinite(fat.minY) ||
            !std::isfinite(std::max(fat.maxX - fat.minX, fat.maxY - fat.minY)))
            continue;
        corners = {std::min(corners.minX, fat.minX), std::min(corners.minY, fat.minY), std::max(corners.maxX, fat.minX),
                   std::max(corners.maxY, fat.minY)};
    }
    if (corners.minX > corners.maxX)
        corners = {0.0f, 0.0f, 0.0f, 0.0f};
    mGrid.Layout(corners, cell, count);
    for (int s : mBig)
        mSlots[s].bigIndex = -1;
    mBig.clear();
    mLaidOut = true;
    mPartners.Reset(count);
    if (mKeepsPartners) {
        FileWithPartners();
    } else {
        for (std::size_t s = 0; s < count; ++s) {
            mHasFat[s] = mUsable[s];
            if (mUsable[s]) {
                mFat[s] = mBounds[s];
                FileFat(static_cast<int>(s));
            }
        }
        mGrid.Pack();
    }
    mBigAtLayout = mBig.size();
}

// Every usable slot gets fat bounds of the least margin and its partners anew.
void BroadPhase::FileWithPartners()
{
    const std::size_t count = mListed.size();
    mMarginOf.assign(count, mMargin);
    mRefatPass.assign(count, 0);
    for (std::size_t s = 0; s < count; ++s) {
        mHasFat[s] = mUsable[s];
        if (!mUsable[s])
            continue;
        mFat[s] = Grown(mBounds[s], mMargin);
        FileFat(static_cast<int>(s));
    }
    mGrid.Pack();
    for (std::size_t s = 0; s < count; ++s) {
        if (!mHasFat[s])
            continue;
        const std::size_t found = Gather(static_cast<int>(s), mFat[s], -1, mFound);
        mPartners.Assign(static_cast<int>(s), mFound.data(), static_cast<int>(found));
    }
    mPartners.Pack();
}

// Rows search only for later slots, and a dynamic slot is never offered again once its own row
// begins: it leaves the grid then, so that later searches do not read it.
void BroadPhase::BeginRow(int slot)
{
    if (mKeepsPartners)
        return;
    mRowBegun = slot;
    Unfile(slot);
}

std::span<const int> BroadPhase::Candidates(int slot, int after)
{
    ++mQueries;
    mRows += after == slot;
    mQuery = Grown(mBounds[slot], mSearchMargin);
    mQuerySlot = slot;
    // Gathering may move the list, so its place is taken afterwards.
    const std::size_t found = Gather(slot, mQuery, after, mFound);
    return {mFound.data(), found};
}

void BroadPhase::Changed(int o, bool moved)
{
    Owner& owner = mOwners[o];
    if (!owner.changed)
        mChanged.push_back(o);
    owner.changed = true;
    if (!moved)
        return;
    mMoves += !owner.moved;
    owner.moved = true;
    for (int s = owner.firstSlot; s != -1; s = mSlots[s].nextOfOwner) {
        if (mUsable[s])
            Move(s);
        else
            Place(s, false);
    }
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
