#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "Core/GameObject.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Physics/Collider.h"
#include "Physics/FindComponent.h"
#include "Physics/Internal/Placement.h"
#include "Physics/Internal/Resolution.h"
#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
// Set while the singleton exists, so colliders deleted at process exit after it find nothing to tell.
CollisionSystem* gLiveSystem = nullptr;

RigidBody* BodyOf(GameObject* owner) { return FindComponent<RigidBody, Collider>(owner); }

RigidBody* BodyOf(const Collider* c)
{
    GameObject* owner = c->GetParent();
    return owner ? BodyOf(owner) : nullptr;
}

bool IsShapeCode(int shape) { return shape == AABB || shape == Circle || shape == OBB; }

// Empties the pairs but keeps their storage for the next pass (the array's clear gives it back).
void EmptyKeepingStorage(Array<CollisionPair>& pairs)
{
    while (!pairs.empty())
        pairs.erase_at(pairs.size() - 1);
}

// Removes every occurrence; answers how many there were.
unsigned RemoveAll(Array<Collider*>& list, Collider* collider)
{
    unsigned removed = 0;
    while (list.remove(collider))
        ++removed;
    return removed;
}

void DetachFromPairs(Array<CollisionPair>& pairs, const Collider* collider)
{
    for (CollisionPair& pair : pairs) {
        if (pair.first == collider)
            pair.first = nullptr;
        if (pair.second == collider)
            pair.second = nullptr;
    }
}

bool IsMovable(const RigidBody* body) { return body && UsableInvMass(body) > 0.0f; }
bool IsImmovable(const RigidBody* body) { return body && UsableInvMass(body) == 0.0f; }

// A zero that changed its sign is a move: the object must be given the new bits.
bool SameBits(const glm::vec3& a, const glm::vec3& b) { return std::memcmp(&a, &b, sizeof(glm::vec3)) == 0; }
}  // namespace

CollisionSystem& CollisionSystem::GetInstance()
{
    static CollisionSystem instance;
    return instance;
}

CollisionSystem::CollisionSystem()
{
    Load();
    gLiveSystem = this;
}

CollisionSystem::~CollisionSystem() { gLiveSystem = nullptr; }

void CollisionSystem::Load()
{
    for (int code = 0; code < 7; ++code)
        pairTable[code] = DefaultPairFunction(code);
}

void CollisionSystem::Initialize() { grid.Build(); }

void CollisionSystem::Update() { CollideAllBodies(); }

void CollisionSystem::Shutdown() { ClearBodies(); }

void CollisionSystem::ClearBodies()
{
    for (Collider* c : dynamicColliders)
        c->mListEntries = 0;
    for (Collider* c : staticColliders)
        c->mListEntries = 0;
    dynamicColliders.clear();
    staticColliders.clear();
}

void CollisionSystem::AddCollider(Collider* collider, bool)
{
    dynamicColliders.push_back(collider);
    ++collider->mListEntries;
}

void CollisionSystem::RemoveCollider(Collider* collider)
{
    if (dynamicColliders.remove(collider))
        --collider->mListEntries;
    if (staticColliders.remove(collider))
        --collider->mListEntries;
}

void CollisionSystem::ForgetDestroyedCollider(Collider* collider)
{
    if (gLiveSystem)
        gLiveSystem->Forget(collider);
}

void CollisionSystem::Forget(Collider* collider)
{
    if (collider->mListEntries > 0) {
        RemoveAll(dynamicColliders, collider);
        RemoveAll(staticColliders, collider);
        collider->mListEntries = 0;
    }
    // Records can only name it if it was recorded in the latest pass or the one before.
    if (collider->mPairPass + 1 >= mPass) {
        DetachFromPairs(currentPairs, collider);
        DetachFromPairs(previousPairs, collider);
    }
}

PairFunction CollisionSystem::GetCollisionFn(Collider* a, Collider* b) const
{
    if (!IsShapeCode(a->Shape) || !IsShapeCode(b->Shape))
        return nullptr;
    return pairTable[a->Shape | b->Shape];
}

bool CollisionSystem::HasEnginePairTable() const
{
    for (int code = 0; code < 7; ++code) {
        if (pairTable[code] != DefaultPairFunction(code))
            return false;
    }
    return true;
}

void CollisionSystem::Record(Collider* a, Collider* b, const Contact& contact)
{
    if (suppressPairs != 0)
        return;
    currentPairs.push_back({a, b, contact});
    a->mPairPass = b->mPairPass = mPass;
    mCurrentKeysTable = 0;  // a pair without slots: the list is matched by its colliders
}

void CollisionSystem::RecordListed(int i, int j, const Contact& contact)
{
    if (suppressPairs != 0)
        return;
    // Growing is rare once a scene has run: apart, the common appends need no spare registers.
    if (currentPairs.size() == currentPairs.capacity() || mCurrentKeys.size() == mCurrentKeys.capacity())
        return RecordListedGrowing(i, j, contact);
    Collider* a = mBroadPhase.ColliderAt(i);
    Collider* b = mBroadPhase.ColliderAt(j);
    currentPairs.push_back({a, b, contact});
    a->mPairPass = b->mPairPass = mPass;
    mCurrentKeys.push_back(std::uint64_t(i) << 32 | std::uint32_t(j));
}

[[gnu::noinline]] void CollisionSystem::RecordListedGrowing(int i, int j, const Contact& contact)
{
    currentPairs.reserve(2 * currentPairs.size() + 16);
    mCurrentKeys.reserve(2 * mCurrentKeys.size() + 16);
    RecordListed(i, j, contact);
}

void CollisionSystem::CollideAndResolve(Collider* a, Collider* b)
{
    if (a == b)
        return;
    GameObject* ownerA = a->GetParent();
    GameObject* ownerB = b->GetParent();
    if (!ownerA || !ownerB)
        return;
    if (ownerA != ownerB && ownerA->GetSpace() != ownerB->GetSpace())
        return;
    const PairFunction collide = GetCollisionFn(a, b);
    Contact contact;
    if (!collide || !collide(a, b, &contact))
        return;
    Record(a, b, contact);

    RigidBody* ra = BodyOf(ownerA);
    RigidBody* rb = BodyOf(ownerB);
    if (!ra || !rb)
        return;  // a collider without a rigid body only reports
    Motion motionA{ownerA->GetPosition(), ra->PreviousPosition, ra->Velocity, UsableInvMass(ra)};
    Motion motionB{ownerB->GetPosition(), rb->PreviousPosition, rb->Velocity, UsableInvMass(rb)};
    Motion& second = ownerA == ownerB ? motionA : motionB;
    if (!ResolveContact(motionA, second, contact))
        return;
    ra->Velocity = motionA.velocity;
    ra->PreviousPosition = motionA.previousPosition;
    ownerA->SetPosition(motionA.position);
    if (ownerB != ownerA) {
        rb->Velocity = motionB.velocity;
        rb->PreviousPosition = motionB.previousPosition;
        ownerB->SetPosition(motionB.position);
    }
}

void CollisionSystem::CollideEveryPair()
{
    for (std::size_t i = 0; i < dynamicColliders.size(); ++i) {
        for (std::size_t j = i + 1; j < dynamicColliders.size(); ++j)
            CollideAndResolve(dynamicColliders[i], dynamicColliders[j]);
        for (std::size_t s = 0; s < staticColliders.size(); ++s)
            CollideAndResolve(dynamicColliders[i], staticColliders[s]);
    }
}

void CollisionSystem::CollideListedPairs()
{
    mBroadPhase.Sync(dynamicColliders, staticColliders);
    if (currentPairs.empty())
        mCurrentKeysTable = mBroadPhase.Table();
    const bool kept = mBroadPhase.KeepsPartners();
    for (int i = 0; i < mBroadPhase.DynamicCount(); ++i) {
        if (!mBroadPhase.IsUsable(i))
            continue;
        if (kept)
            CollideKeptRow(i);
        else
            CollideSearchedRow(i);
    }
    mBroadPhase.WriteBack();
}

// Tests and resolves one pair the broad phase offers; answers whether the two overlapped. Inline:
// about half the pairs offered do not touch, and are then turned away without a call.
inline bool CollisionSystem::CollideOffered(int i, int j, Moves& moves)
{
    return mBroadPhase.Touch(i, j) && CollideTouching(i, j, moves);
}

bool CollisionSystem::CollideTouching(int i, int j, Moves& moves)
{
    Contact contact;
    if (!CollidePlacements(mBroadPhase.PlacementOf(i), mBroadPhase.PlacementOf(j), &contact))
        return false;
    RecordListed(i, j, contact);
    moves = ResolveListed(i, j, contact);
    return true;
}

// One dynamic collider against its later partners, in list order. A correction may change
// the partners (a pushed slot gets new fat bounds); the walk then finds its place again.
void CollisionSystem::CollideKeptRow(int i)
{
    PartnerLists& partners = mBroadPhase.Partners();
    partners.Watch(i);
    Moves moves;
    for (int k = partners.FirstAfter(i, i); k < partners.Count(i); ++k) {
        const int j = partners.At(i, k);
        if (!CollideOffered(i, j, moves))
            continue;
        // Pushed out of finite space, the collider overlaps nothing for the rest of its row.
        if (!mBroadPhase.IsUsable(i))
            return;
        if (partners.TakeEdited())
            k = partners.FirstAfter(i, j) - 1;
    }
}

// The same walk over partners searched for the row, searched again when a correction may have
// brought others within reach.
void CollisionSystem::CollideSearchedRow(int i)
{
    mBroadPhase.BeginRow(i);
    int after = i;
    bool search = true;
    Moves moves;
    while (search) {
        search = false;
        for (int j : mBroadPhase.Candidates(i, after)) {
            after = j;
            if (!mBroadPhase.IsUsable(j) || !CollideOffered(i, j, moves))
                continue;
            if (!mBroadPhase.IsUsable(i))
                return;
            const int a = mBroadPhase.OwnerOf(i);
            const int b = mBroadPhase.OwnerOf(j);
            if ((moves.first && (mBroadPhase.SharesOwner(a) || !mBroadPhase.StaysInQuery(i))) ||
                (moves.second && mBroadPhase.SharesOwner(b))) {
                search = true;
                break;
            }
        }
    }
}

// Resolution on the broad phase's copies; answers which owners moved.
CollisionSystem::Moves CollisionSystem::ResolveListed(int i, int j, const Contact& contact)
{
    const int a = mBroadPhase.OwnerOf(i);
    const int b = mBroadPhase.OwnerOf(j);
    if (!mBroadPhase.HasBody(a) || !mBroadPhase.HasBody(b))
        return {};
    Motion& motionA = mBroadPhase.MotionOf(a);
    Motion& motionB = mBroadPhase.MotionOf(b);  // the same motion for two colliders of one object
    const glm::vec3 wasA = motionA.position;
    const glm::vec3 wasB = motionB.position;
    if (!ResolveContact(motionA, motionB, contact))
        return {};
    const Moves moves{!SameBits(motionA.position, wasA), b != a && !SameBits(motionB.position, wasB)};
    mBroadPhase.Changed(a, moves.first);
    if (b != a)
        mBroadPhase.Changed(b, moves.second);
    return moves;
}

void CollisionSystem::CollideAllBodies()
{
    ++mPass;
    // The previous pairs become this pass's start; both arrays keep their storage.
    std::swap(previousPairs, currentPairs);
    EmptyKeepingStorage(currentPairs);
    std::swap(mPreviousKeys, mCurrentKeys);
    mPreviousKeysTable = mCurrentKeysTable;
    mCurrentKeys.clear();
    mCurrentKeysTable = 0;
    const bool listed = HasEnginePairTable();
    if (listed)
        CollideListedPairs();
    else
        CollideEveryPair();
    mTableHolds = listed;
    mCurrentFresh = listed;
    BroadcastCollisions();
    if (!mTableHolds || !mBroadPhase.ListsSettled())
        CheckLists();
    mTableHolds = false;
}

void CollisionSystem::Deliver(Engine::Events::EventHandler& table, const Engine::Events::Event& event)
{
    // As the dispatcher's own delivery; an object with handlers may change anything.
    mTableHolds = false;
    ++mDeliveries;
    table.handle(event);
}

// The event is made only for an object with handlers: most have none.
inline void CollisionSystem::SendTouching(GameObject* object, GameObject* other, bool persisted)
{
    Engine::Events::EventHandler* table = mDispatcher->FindHandler(object);
    if (!table)
        return;
    if (persisted)
        Deliver(*table, Eventlist::OnCollisionPersistedEvent(other));
    else
        Deliver(*table, Eventlist::OnCollisionStartedEvent(other));
}

// Tells the first owner, then the second. Handlers run in between, so the pair is read again
// from the list before the second send (its collider may have been destroyed).
inline void CollisionSystem::SendBoth(std::size_t index, bool persisted)
{
    GameObject* first = currentPairs[index].first->GetParent();
    GameObject* second = currentPairs[index].second->GetParent();
    if (!first || !second)
        return;
    SendTouching(first, second, persisted);
    if (index < currentPairs.size() && currentPairs[index].first && currentPairs[index].second)
        SendTouching(second, first, persisted);
}

inline void CollisionSystem::SendEnded(Collider* collider)
{
    GameObject* owner = collider ? collider->GetParent() : nullptr;
    if (!owner)
        return;
    if (Engine::Events::EventHandler* table = mDispatcher->FindHandler(owner))
        Deliver(*table, Eventlist::OnCollisionEndedEvent());
}

// Second before first; a handler may shorten the list in between.
inline void CollisionSystem::SendEndedPair(std::size_t index)
{
    SendEnded(previousPairs[index].second);
    if (index < previousPairs.size())
        SendEnded(previousPairs[index].first);
}

// Indexes the previous pairs by slot when both lists were recorded by the listed pass over the
// table that stands, each pair under the key of its own two slots, and no collider has two slots:
// a key then names one pair of colliders, as the matching needs. The current list is taken on
// trust straight after the pass recorded it; the previous one was open to game code since.
bool CollisionSystem::BuildPreviousIndexBySlot(bool currentFresh)
{
    const std::uint64_t table = mBroadPhase.Table();
    if (table == 0 || mCurrentKeysTable != table || mPreviousKeysTable != table || !mBroadPhase.ListsEachOnce())
        return false;
    Collider* const* listed = mBroadPhase.Listed();
    const std::size_t slots = static_cast<std::size_t>(mBroadPhase.SlotCount());
    const bool currentNamed = currentFresh ? mCurrentKeys.size() == currentPairs.size()
                                           : PairIndex::KeysName(currentPairs, mCurrentKeys, listed, slots);
    return currentNamed && mPreviousIndex.BuildSorted(previousPairs, mPreviousKeys, listed, slots);
}

void CollisionSystem::BroadcastCollisions()
{
    // Made if there is none yet; it is never destroyed.
    mDispatcher = &Engine::Events::EventDispatcher::get_instance();
    const std::size_t previousCount = previousPairs.size();
    const bool bySlot = BuildPreviousIndexBySlot(mCurrentFresh);
    mCurrentFresh = false;
    if (!bySlot)
        mPreviousIndex.Build(previousPairs);
    // Handlers may record more pairs, which have no key.
    const std::size_t keyed = bySlot ? mCurrentKeys.size() : 0;
    for (std::size_t i = 0; i < currentPairs.size(); ++i) {
        const CollisionPair& pair = currentPairs[i];
        if (!pair.first || !pair.second)
            continue;
        const bool persisted = i < keyed && i < mCurrentKeys.size()
                                   ? mPreviousIndex.TakeKey(mCurrentKeys[i])
                                   : mPreviousIndex.Take(pair.first, pair.second) >= 0;
        SendBoth(i, persisted);
    }
    // The unmatched pairs are listed at once while no handler runs; once one has run (it may have
    // edited the list or started another pass), each remaining pair is asked as things then stand.
    const std::uint64_t deliveries = mDeliveries;
    mPreviousIndex.ListUntaken(std::min(previousCount, previousPairs.size()), mUntaken);
    std::size_t next = 0;  // the first previous pair not yet considered
    for (std::size_t k = 0; k < mUntaken.size() && mDeliveries == deliveries; ++k) {
        next = mUntaken[k];
        SendEndedPair(next++);
    }
    if (mDeliveries != deliveries) {
        for (; next < previousCount && next < previousPairs.size(); ++next) {
            if (!mPreviousIndex.IsTaken(next))
                SendEndedPair(next);
        }
    }
    EmptyKeepingStorage(previousPairs);
    mPreviousKeys.clear();
}

void CollisionSystem::CheckLists()
{
    const auto immovable = [](const Collider* c) { return IsImmovable(BodyOf(c)); };
    const auto movable = [](const Collider* c) { return IsMovable(BodyOf(c)); };
    // Nearly always nothing moves, and then the lists stay as they are.
    if (std::none_of(dynamicColliders.begin(), dynamicColliders.end(), immovable) &&
        std::none_of(staticColliders.begin(), staticColliders.end(), movable))
        return;

    Array<Collider*> stillDynamic;
    for (Collider* c : dynamicColliders) {
        if (immovable(c))
            staticColliders.push_back(c);
        else
            stillDynamic.push_back(c);
    }
    Array<Collider*> stillStatic;
    for (Collider* c : staticColliders) {
        if (movable(c))
            stillDynamic.push_back(c);
        else
            stillStatic.push_back(c);
    }
    dynamicColliders = std::move(stillDynamic);
    staticColliders = std::move(stillStatic);
}
}  // namespace Orvax::Physics
