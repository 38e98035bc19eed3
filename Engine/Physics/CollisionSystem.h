#pragma once

#include <cstdint>
#include <vector>

#include "Core/Foundation/Array.h"
#include "Physics/BroadPhase.h"
#include "Physics/CollisionPair.h"
#include "Physics/Internal/PairFunctions.h"
#include "Physics/Internal/PairIndex.h"
#include "Physics/SpatialGrid.h"

namespace Orvax {
class GameObject;
namespace Engine::Events {
class Event;
class EventDispatcher;
class EventHandler;
}  // namespace Engine::Events
}  // namespace Orvax

namespace Orvax::Physics {
class Collider;

// Once per frame (after the tick pass, main thread): tests the registered colliders pairwise,
// pushes overlapping owners apart, exchanges impulses between their rigid bodies and tells
// both owners whether their collision started, persisted or ended.
//
// The pass keeps the all-pairs order (each dynamic collider against every later dynamic one,
// then against every static one; statics never against each other) and resolves each pair at
// once, so later pairs see the corrected positions. A broad phase only skips the pairs that
// cannot overlap at the moment they are met. A pair table changed from the engine's own is
// honoured by walking every pair, since the broad phase knows only the engine's shapes.
class CollisionSystem {
public:
    static CollisionSystem& GetInstance();

    void Load();
    void Initialize();
    void Update();
    void Shutdown();
    void ClearBodies();

    // Appends to the dynamic list; CheckLists sorts it into the static list when its body is
    // immovable. Kept for the exported interface: nothing reads the flag.
    void AddCollider(Collider* collider, bool isStatic = false);
    // Removes the first occurrence from each list, keeping the order of the rest.
    void RemoveCollider(Collider* collider);

    PairFunction GetCollisionFn(Collider* a, Collider* b) const;
    void CollideAndResolve(Collider* a, Collider* b);
    void CheckLists();
    void BroadcastCollisions();
    void CollideAllBodies();

    // Called when a collider is deleted: drops it from the lists and detaches it from the pair
    // records, so the next pass ends those collisions for the surviving owners only.
    static void ForgetDestroyedCollider(Collider* collider);

    Array<Collider*> dynamicColliders;
    Array<Collider*> staticColliders;
    int suppressPairs = 0;  // overlaps are resolved but not recorded (no events) while non-zero
    PairFunction pairTable[7] = {};
    Array<CollisionPair> previousPairs;
    Array<CollisionPair> currentPairs;
    SpatialGrid grid;  // Kept for the exported interface; nothing reads it. Built at play start.

    CollisionSystem(const CollisionSystem&) = delete;
    CollisionSystem& operator=(const CollisionSystem&) = delete;

private:
    CollisionSystem();
    ~CollisionSystem();

    bool HasEnginePairTable() const;
    void CollideEveryPair();
    void CollideListedPairs();
    struct Moves {
        bool first = false, second = false;
    };
    bool CollideOffered(int i, int j, Moves& moves);
    bool CollideTouching(int i, int j, Moves& moves);
    void CollideKeptRow(int slot);
    void CollideSearchedRow(int slot);
    Moves ResolveListed(int a, int b, const Contact& contact);
    void Record(Collider* a, Collider* b, const Contact& contact);
    void RecordListed(int i, int j, const Contact& contact);
    void RecordListedGrowing(int i, int j, const Contact& contact);
    bool BuildPreviousIndexBySlot(bool currentFresh);
    // Started or persisted by the pair's match: one call either way, so telling takes no branch on it.
    void SendBoth(std::size_t pairIndex, bool persisted);
    void SendTouching(GameObject* object, GameObject* other, bool persisted);
    void SendEnded(Collider* collider);
    void SendEndedPair(std::size_t previousIndex);
    void Deliver(Engine::Events::EventHandler& table, const Engine::Events::Event& event);
    bool CheckListsFromTable();
    void Forget(Collider* collider);

    BroadPhase mBroadPhase;
    PairIndex mPreviousIndex;
    // Per pair of the current (previous) list, while the listed pass recorded them all: its two
    // slots, first << 32 | second, ascending, in the table stamped beside them (0: not keyed).
    // Matching a pass's pairs to the last one's then walks both lists side by side.
    std::vector<std::uint64_t> mCurrentKeys, mPreviousKeys;
    std::uint64_t mCurrentKeysTable = 0, mPreviousKeysTable = 0;
    bool mCurrentFresh = false;  // the listed pass has just recorded the current pairs
    Engine::Events::EventDispatcher* mDispatcher = nullptr;  // while collisions are told
    std::uint64_t mDeliveries = 0;  // handlers run: after one, the lists and the index may have changed
    std::vector<std::uint32_t> mUntaken;  // the previous pairs not matched, to be told they ended
    std::uint64_t mPass = 0;
    // Whether the broad phase's table still holds the truth at list upkeep: no handler has run
    // since it was read, so no body, mass or list has changed.
    bool mTableHolds = false;
};
}  // namespace Orvax::Physics
