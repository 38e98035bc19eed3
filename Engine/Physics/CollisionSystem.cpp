#include "Physics/CollisionSystem.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Core/GameObject.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Physics/Collider.h"
#include "Physics/FindComponent.h"
#include "Physics/RigidBody.h"

namespace Orvax::Physics {
namespace {
// Set while the singleton exists, so colliders deleted at process exit after it find nothing to tell.
CollisionSystem* gLiveSystem = nullptr;

constexpr float kRestitutionFactor = -0.908f;

// Inverse masses that are not finite positive numbers weigh nothing in resolution and
// keep a collider in the static list; the weights below then never become NaN.
float UsableInvMass(const RigidBody* body)
{
    const float m = body->InvMass;
    return m > 0.0f && std::isfinite(m) ? m : 0.0f;
}

RigidBody* BodyOf(GameObject* owner) { return FindComponent<RigidBody, Collider>(owner); }

RigidBody* BodyOf(const Collider* c)
{
    GameObject* owner = c->GetParent();
    return owner ? BodyOf(owner) : nullptr;
}

bool IsShapeCode(int shape) { return shape == AABB || shape == Circle || shape == OBB; }

// Tells the first owner, then the second. Handlers run in between, so the pair is read
// again from the list before the second send (its collider may have been destroyed).
template <typename EventT>
void SendBoth(const Array<CollisionPair>& pairs, std::size_t index)
{
    auto& dispatcher = Engine::Events::EventDispatcher::get_instance();
    GameObject* first = pairs[index].first->GetParent();
    GameObject* second = pairs[index].second->GetParent();
    if (!first || !second)
        return;
    dispatcher.trigger_event(EventT(second), first);
    if (index < pairs.size() && pairs[index].first && pairs[index].second)
        dispatcher.trigger_event(EventT(first), second);
}

void SendEnded(Collider* collider)
{
    if (!collider)
        return;
    if (GameObject* owner = collider->GetParent())
        Engine::Events::EventDispatcher::get_instance().trigger_event(Eventlist::OnCollisionEndedEvent(), owner);
}

// An unordered pair of colliders, for matching this pass's pairs to the last one's.
struct PairKey {
    const Collider* low;
    const Collider* high;
    std::size_t index;
    bool operator<(const PairKey& o) const
    {
        if (low != o.low)
            return std::less<const Collider*>()(low, o.low);
        if (high != o.high)
            return std::less<const Collider*>()(high, o.high);
        return index < o.index;
    }
};

PairKey KeyOf(const CollisionPair& pair, std::size_t index)
{
    const bool ordered = std::less<const Collider*>()(pair.first, pair.second);
    return ordered ? PairKey{pair.first, pair.second, index} : PairKey{pair.second, pair.first, index};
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
    pairTable[0] = nullptr;
    pairTable[AABB] = CollideBoxBox;
    pairTable[Circle] = CollideCircleCircle;
    pairTable[AABB | Circle] = CollideBoxCircle;
    pairTable[OBB] = CollideOrientedBoxes;
    pairTable[OBB | AABB] = CollideOrientedBoxes;
    pairTable[OBB | Circle] = CollideOrientedBoxCircle;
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

void CollisionSystem::CollideAndResolve(Collider* a, Collider* b) { Resolve(a, b); }

CollisionSystem::Outcome CollisionSystem::Resolve(Collider* a, Collider* b)
{
    if (a == b)
        return Outcome::Apart;
    GameObject* ownerA = a->GetParent();
    GameObject* ownerB = b->GetParent();
    if (!ownerA || !ownerB)
        return Outcome::Apart;
    if (ownerA != ownerB && ownerA->GetSpace() != ownerB->GetSpace())
        return Outcome::Apart;
    const PairFunction collide = GetCollisionFn(a, b);
    Contact contact;
    if (!collide || !collide(a, b, &contact))
        return Outcome::Apart;

    if (suppressPairs == 0) {
        currentPairs.push_back({a, b, contact});
        a->mPairPass = b->mPairPass = mPass;
    }

    RigidBody* ra = BodyOf(ownerA);
    RigidBody* rb = BodyOf(ownerB);
    if (!ra || !rb)
        return Outcome::Touching;
    const float ma = UsableInvMass(ra);
    const float mb = UsableInvMass(rb);
    if (ma == 0.0f && mb == 0.0f)
        return Outcome::Touching;

    const glm::vec3& n = contact.normal;
    const float vrel = glm::dot(rb->Velocity - ra->Velocity, n);
    const float j = vrel * kRestitutionFactor - vrel;
    const float wa = ma / (ma + mb);
    const float wb = mb / (ma + mb);
    ra->Velocity -= n * j * (wa * wa);
    rb->Velocity += n * j * (wb * wb);

    ra->PreviousPosition = ownerA->GetPosition();
    rb->PreviousPosition = ownerB->GetPosition();
    ownerA->SetPosition(ownerA->GetPosition() - n * contact.penetration * wa);
    ownerB->SetPosition(ownerB->GetPosition() + n * contact.penetration * wb);
    return Outcome::Moved;
}

void CollisionSystem::CollideListedPairs()
{
    mBroadPhase.Build(dynamicColliders, staticColliders, mPass);
    const int dynamicCount = static_cast<int>(dynamicColliders.size());
    for (int i = 0; i < dynamicCount; ++i) {
        if (!mBroadPhase.IsUsable(i))
            continue;
        Collider* a = dynamicColliders[i];
        int after = i;
        bool requery = true;
        while (requery) {
            requery = false;
            for (int slot : mBroadPhase.Candidates(i, after)) {
                after = slot;
                Collider* b = mBroadPhase.ColliderAt(slot);
                GameObject* ownerA = a->GetParent();
                GameObject* ownerB = b->GetParent();
                const glm::vec3 wasA = ownerA->GetPosition();
                const glm::vec3 wasB = ownerB->GetPosition();
                if (Resolve(a, b) != Outcome::Moved)
                    continue;
                const bool movedA = ownerA->GetPosition() != wasA;
                const bool movedB = ownerB != ownerA && ownerB->GetPosition() != wasB;
                if (movedA)
                    mBroadPhase.OwnerMoved(ownerA);
                if (movedB)
                    mBroadPhase.OwnerMoved(ownerB);
                // The rest of this collider's partners are found again from the new positions.
                if (movedA || movedB) {
                    requery = true;
                    break;
                }
            }
        }
    }
}

void CollisionSystem::CollideAllBodies()
{
    ++mPass;
    previousPairs = currentPairs;
    currentPairs.clear();
    CollideListedPairs();
    BroadcastCollisions();
    CheckLists();
}

void CollisionSystem::BroadcastCollisions()
{
    // Last pass's pairs by their two colliders, in list order within each pair of colliders.
    std::vector<PairKey> previous;
    previous.reserve(previousPairs.size());
    for (std::size_t i = 0; i < previousPairs.size(); ++i) {
        if (previousPairs[i].first && previousPairs[i].second)
            previous.push_back(KeyOf(previousPairs[i], i));
    }
    std::sort(previous.begin(), previous.end());
    std::vector<bool> matched(previousPairs.size(), false);

    for (std::size_t i = 0; i < currentPairs.size(); ++i) {
        if (!currentPairs[i].first || !currentPairs[i].second)
            continue;
        const PairKey key = KeyOf(currentPairs[i], 0);
        auto it = std::lower_bound(previous.begin(), previous.end(), key);
        while (it != previous.end() && it->low == key.low && it->high == key.high && matched[it->index])
            ++it;
        const bool persisted = it != previous.end() && it->low == key.low && it->high == key.high;
        if (persisted) {
            matched[it->index] = true;
            SendBoth<Eventlist::OnCollisionPersistedEvent>(currentPairs, i);
        } else
            SendBoth<Eventlist::OnCollisionStartedEvent>(currentPairs, i);
    }

    for (std::size_t i = 0; i < previousPairs.size() && i < matched.size(); ++i) {
        if (matched[i])
            continue;
        SendEnded(previousPairs[i].second);
        if (i < previousPairs.size())
            SendEnded(previousPairs[i].first);
    }
    previousPairs.clear();
}

void CollisionSystem::CheckLists()
{
    Array<Collider*> stillDynamic;
    for (Collider* c : dynamicColliders) {
        const RigidBody* body = BodyOf(c);
        if (body && UsableInvMass(body) == 0.0f)
            staticColliders.push_back(c);
        else
            stillDynamic.push_back(c);
    }
    Array<Collider*> stillStatic;
    for (Collider* c : staticColliders) {
        const RigidBody* body = BodyOf(c);
        if (body && UsableInvMass(body) > 0.0f)
            stillDynamic.push_back(c);
        else
            stillStatic.push_back(c);
    }
    dynamicColliders = std::move(stillDynamic);
    staticColliders = std::move(stillStatic);
}
}  // namespace Orvax::Physics
