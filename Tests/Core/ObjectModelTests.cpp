/*
 * Checks the transform arithmetic of nested game objects, tag and component lookup, and the order
 * of component callbacks. The transform and lookup tests use free-standing objects. The lifecycle
 * tests build objects through the World singleton, attach components that record "name.Event"
 * entries in a Journal, run frames and compare the entries. A newly attached component waits in
 * the PendingBeginPlay list until a frame's BeginPlay pass, and much of the lifecycle part
 * concerns what happens when components are added or deleted around that pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Support/Recorder.h"

using namespace Orvax;
using namespace OrvaxTest;

namespace {

void ExpectNear(const glm::vec3& actual, const glm::vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f);
    EXPECT_NEAR(actual.y, expected.y, 1e-5f);
    EXPECT_NEAR(actual.z, expected.z, 1e-5f);
}

// Body and Collider are siblings, so a lookup for one must pass over the other; BoxCollider is
// there to be found through its base.
class Body : public Component {};
class Collider : public Component {};
class BoxCollider : public Collider {};

}  // namespace

TEST(GameObjectTransform, NewObjectIsIdentity)
{
    GameObject obj;
    ExpectNear(obj.GetWorldPosition(), glm::vec3(0.0f));
    EXPECT_EQ(obj.GetWorldRotation(), 0.0f);
    ExpectNear(obj.GetWorldScale(), glm::vec3(1.0f));
    EXPECT_EQ(obj.ModelMatrix(), glm::mat4(1.0f));
    EXPECT_STREQ(obj.GetName(), "No Name");
}

TEST(GameObjectTransform, ParentsMoveDescendantsButDoNotRotateOrScaleTheirOffsets)
{
    GameObject root;
    auto* child = new GameObject();
    auto* grandchild = new GameObject();
    root.AddChild(child);
    child->AddChild(grandchild);
    child->SetPosition({1.0f, 0.0f, 0.0f});
    grandchild->SetPosition({0.0f, 2.0f, 0.0f});

    // World positions are plain sums along the chain: the child gets 10+1 and 5+0, the grandchild
    // 10+1+0 and 5+0+2.
    root.SetPosition({10.0f, 5.0f, 0.0f});
    ExpectNear(child->GetWorldPosition(), {11.0f, 5.0f, 0.0f});
    ExpectNear(grandchild->GetWorldPosition(), {11.0f, 7.0f, 0.0f});

    // The root's turn and scale reach the grandchild's own rotation and scale, but its offset of
    // (0, 2) is neither turned nor stretched, so its position stays the same.
    root.SetRotation(1.0f);
    root.SetScale({2.0f, 3.0f, 1.0f});
    ExpectNear(grandchild->GetWorldPosition(), {11.0f, 7.0f, 0.0f});
    EXPECT_NEAR(grandchild->GetWorldRotation(), 1.0f, 1e-6f);
    ExpectNear(grandchild->GetWorldScale(), {2.0f, 3.0f, 1.0f});

    // Read from right to left: the object is scaled, then turned about z, then moved. Another
    // order would turn or stretch the translation as well.
    glm::mat4 expected = glm::translate(glm::mat4(1.0f), glm::vec3(11.0f, 7.0f, 0.0f)) *
                         glm::rotate(glm::mat4(1.0f), 1.0f, glm::vec3(0, 0, 1)) *
                         glm::scale(glm::mat4(1.0f), glm::vec3(2.0f, 3.0f, 1.0f));
    // glm indexes the column first, then the row.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            EXPECT_NEAR(grandchild->ModelMatrix()[c][r], expected[c][r], 1e-5f);
}

TEST(GameObjectTransform, WorldSettersInvertTheParentAndRefreshNothing)
{
    GameObject parent;
    parent.SetPosition({10.0f, 0.0f, 0.0f});
    parent.SetRotation(float(M_PI / 2));
    parent.SetScale({2.0f, 2.0f, 1.0f});
    auto* obj = new GameObject();
    parent.AddChild(obj);
    auto* child = new GameObject();
    obj->AddChild(child);
    glm::vec3 childBefore = child->GetWorldPosition();

    // In numbers: (10, 4) minus the parent's (10, 0) is (0, 4), turned by -90 degrees it is (4,
    // 0), and divided by the scale of 2 it is (2, 0).
    obj->SetWorldPosition({10.0f, 4.0f, 3.0f});
    // Undo the parent's translation, rotation by -90 degrees, then its scale; depth becomes 0.
    ExpectNear(obj->GetPosition(), {2.0f, 0.0f, 0.0f});
    // The world position reads back as given, with its depth of 3, although the local depth became
    // 0.
    ExpectNear(obj->GetWorldPosition(), {10.0f, 4.0f, 3.0f});
    // The child's world position is stale from here until UpdateWorldTransform runs; code that
    // moves an object this way must refresh it before relying on its descendants.
    ExpectNear(child->GetWorldPosition(), childBefore);

    obj->SetWorldRotation(2.0f);
    EXPECT_NEAR(obj->GetRotation(), 2.0f - float(M_PI / 2), 1e-6f);
    // Divided by the parent's scale: 4/2 and 6/2. As with the position, the local z becomes 0
    // whatever was passed.
    obj->SetWorldScale({4.0f, 6.0f, 5.0f});
    ExpectNear(obj->GetScale(), {2.0f, 3.0f, 0.0f});

    // The child has no offset of its own, so once refreshed it must stand exactly where its parent
    // does.
    obj->UpdateWorldTransform();
    ExpectNear(child->GetWorldPosition(), obj->GetWorldPosition());
}

TEST(GameObject, TagsCompareTextAndRemoveOnlyTheFirstMatch)
{
    GameObject obj;
    // The same tag is stored twice, not merged, so removing it once leaves it still present.
    obj.AddTag("enemy");
    obj.AddTag("enemy");
    std::string other = "enemy";  // same text, another pointer
    EXPECT_TRUE(obj.HasTag(other.c_str()));
    EXPECT_FALSE(obj.HasTag("friend"));
    obj.RemoveTag(other.c_str());
    EXPECT_EQ(obj.GetTags().size(), 1u);
    EXPECT_TRUE(obj.HasTag("enemy"));
    // Removing a tag the object does not have changes nothing.
    obj.RemoveTag("friend");
    EXPECT_EQ(obj.GetTags().size(), 1u);
}

TEST(GameObject, ComponentLookupByIndexAndByType)
{
    GameObject obj;
    auto* body = new Body();
    auto* box = new BoxCollider();
    obj.AddComp(body);
    obj.AddComp(box);
    EXPECT_EQ(obj.GetComponent(1), box);
    EXPECT_EQ(box->GetParent(), &obj);
    EXPECT_EQ(obj.GetComponent<Collider>(), box) << "a derived type matches";
    EXPECT_EQ(obj.GetComponent<Body>(), body);
    EXPECT_EQ(obj.GetComponent<BoxCollider>(), box);
    GameObject empty;
    // A lookup by type answers null when nothing matches, whereas a lookup by index throws.
    EXPECT_EQ(empty.GetComponent<Collider>(), nullptr);
    try {
        // With two components the valid indices are 0 and 1, so 2 is the first one out of range.
        obj.GetComponent(2);
        FAIL();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No such component");
    }
}

TEST(Lifecycle, ConstructAtAttachBeginPlayNextFrameBeforeTick)
{
    Journal journal;
    Space* space = World::GetInstance().SpawnSpace("Main");
    GameObject* obj = space->SpawnObject("obj");
    auto* early = new RecordingComponent(journal, "early");
    obj->AddComp(early);
    // Construct runs inside AddComp itself, before any frame.
    EXPECT_EQ(journal, (Journal{"early.Construct"}));

    // Frame 1: early begins; its Tick attaches "late", which must wait for frame 2's BeginPlay pass.
    RecordingComponent* late = nullptr;
    early->onTick = [&] {
        // Tick runs again in the second frame, so the null check keeps this to one attachment.
        if (late == nullptr) {
            late = new RecordingComponent(journal, "late");
            obj->AddComp(late);
        }
    };
    journal.clear();
    RunFrame();
    // The tick pass picks up a component attached during it, so "late" gets Tick and LateTick one
    // frame before its BeginPlay. Component code cannot assume that BeginPlay has already happened
    // when it first ticks.
    EXPECT_EQ(journal, (Journal{"early.BeginPlay", "early.Tick", "late.Construct", "late.Tick", "early.LateTick",
                                "late.LateTick"}));

    journal.clear();
    RunFrame();
    EXPECT_EQ(journal, (Journal{"late.BeginPlay", "early.Tick", "late.Tick", "early.LateTick", "late.LateTick"}));
    EXPECT_TRUE(PendingBeginPlay().empty());
    // With the storage gone after a frame, no reference or iterator into the list may be kept
    // across frames.
    EXPECT_EQ(PendingBeginPlay().capacity(), 0u) << "storage is released every frame";
}

TEST(Lifecycle, ComponentAddedByBeginPlayBeginsNextFrame)
{
    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("obj");
    auto* first = new RecordingComponent(journal, "first");
    // Attaches during the BeginPlay pass itself; the pass works on what was waiting when it began,
    // so the newcomer is left for the next one.
    first->onBeginPlay = [&] { obj->AddComp(new RecordingComponent(journal, "second")); };
    obj->AddComp(first);
    RunFrame();
    EXPECT_EQ(CountOf(journal, "second.BeginPlay"), 0u);
    RunFrame();
    EXPECT_EQ(CountOf(journal, "second.BeginPlay"), 1u);
    EXPECT_EQ(CountOf(journal, "first.BeginPlay"), 1u);
}

TEST(Lifecycle, LateTickIsGatedByTheOwnerTickIsNot)
{
    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("owner");
    obj->AddComp(new RecordingComponent(journal, "c"));
    // Switches off the owner's ticking, not the component's: the component's Tick still runs and
    // its LateTick does not.
    obj->SetTickActive(false);
    RunFrame();
    EXPECT_EQ(CountOf(journal, "c.Tick"), 1u);
    EXPECT_EQ(CountOf(journal, "c.LateTick"), 0u);
}

TEST(Lifecycle, RemovedBeforeItsFirstFrameNeverBeginsPlay)
{
    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("obj");
    auto* c = new RecordingComponent(journal, "c");
    obj->AddComp(c);
    // Deletes the component while it is still waiting, so its entry must leave the list too, or
    // the next frame would call BeginPlay on freed memory.
    World::GetInstance().ClearLevel(true);
    EXPECT_TRUE(PendingBeginPlay().empty());
    RunFrame();
    EXPECT_EQ(journal, (Journal{"c.Construct", "c.deleted"})) << "ClearLevel calls no Destroy";
}

TEST(Lifecycle, ComponentsDeletedWhileWaitingAreSkippedAndTheOthersKeepTheirOrder)
{
    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("obj");
    auto* scratch = new Space();  // not listed by the world: deleting it deletes its components at once
    GameObject* elsewhere = scratch->SpawnObject("elsewhere");
    auto* first = new RecordingComponent(journal, "first");
    auto* gone = new RecordingComponent(journal, "gone");
    auto* dies = new RecordingComponent(journal, "dies");
    auto* last = new RecordingComponent(journal, "last");
    // The waiting order becomes first, gone, dies, last. The two in the middle are deleted at
    // different moments, one before the pass and one during it, from inside the callback of
    // "first".
    obj->AddComp(first);
    elsewhere->AddComp(gone);
    elsewhere->AddComp(dies);
    obj->AddComp(last);
    // RemoveComp only marks the component; the deletion happens in DestroyPendingRemovals below.
    elsewhere->RemoveComp(gone);                   // deleted by the destruction pass before the frame
    first->onBeginPlay = [&] { delete scratch; };  // deletes "dies" during the BeginPlay pass
    journal.clear();
    World::GetInstance().DestroyPendingRemovals();
    RunFrame();
    EXPECT_EQ(CountOf(journal, "gone.BeginPlay") + CountOf(journal, "dies.BeginPlay"), 0u);
    // If "last" never began, its find would give end() and this comparison would still hold, so
    // the count below is needed as well.
    EXPECT_LT(std::find(journal.begin(), journal.end(), "first.BeginPlay"),
              std::find(journal.begin(), journal.end(), "last.BeginPlay"));
    EXPECT_EQ(CountOf(journal, "last.BeginPlay"), 1u);
    EXPECT_TRUE(PendingBeginPlay().empty());
}

// Where each waiting component stands is learnt only when a deletion asks: attachments after that, and a new
// component that takes a deleted one's memory, must still be found (or not) correctly.
TEST(Lifecycle, DeletionsBetweenAttachmentsForgetOnlyTheDeleted)
{
    Journal journal;
    GameObject* obj = World::GetInstance().SpawnSpace("Main")->SpawnObject("obj");
    auto* scratch = new Space();
    GameObject* elsewhere = scratch->SpawnObject("elsewhere");
    auto* a = new RecordingComponent(journal, "a");
    // The list goes from a, b to b once "a" is deleted, grows to b, e, c, d, and ends as b, e, d
    // when the scratch space goes.
    elsewhere->AddComp(a);
    obj->AddComp(new RecordingComponent(journal, "b"));
    elsewhere->RemoveComp(a);
    World::GetInstance().DestroyPendingRemovals();
    // If "e" does get the old address, a position remembered for "a" would point at the wrong
    // entry, and deleting or skipping by address could drop "e".
    obj->AddComp(new RecordingComponent(journal, "e"));  // likely in a's memory
    auto* c = new RecordingComponent(journal, "c");
    elsewhere->AddComp(c);
    obj->AddComp(new RecordingComponent(journal, "d"));
    // Deletes "c" from the middle of the list, so "d" behind it must survive and still begin once.
    delete scratch;  // c, attached after the first deletion
    journal.clear();
    RunFrame();
    EXPECT_EQ(CountOf(journal, "a.BeginPlay") + CountOf(journal, "c.BeginPlay"), 0u);
    for (const char* begun : {"b.BeginPlay", "e.BeginPlay", "d.BeginPlay"})
        EXPECT_EQ(CountOf(journal, begun), 1u) << begun;
    EXPECT_TRUE(PendingBeginPlay().empty());
}

TEST(Lifecycle, SpawnedDuringTickTicksThisPassSpawnedDuringLateTickWaits)
{
    Journal journal;
    Space* space = World::GetInstance().SpawnSpace("Main");
    auto* spawner = new RecordingComponent(journal, "spawner");
    space->SpawnObject("first")->AddComp(spawner);
    bool spawned = false;
    spawner->onTick = [&] {
        // exchange returns the old value and sets the flag in one step, so the object is spawned
        // on the first call and not again.
        if (!std::exchange(spawned, true))
            space->SpawnObject(new RecordingObject(journal, "fromTick"));
    };
    bool lateSpawned = false;
    spawner->onLateTick = [&] {
        if (!std::exchange(lateSpawned, true))
            space->SpawnObject(new RecordingObject(journal, "fromLateTick"));
    };
    // In this frame "fromTick" joins the running tick pass and is there before the late pass
    // starts, so it gets both calls. "fromLateTick" arrives after the late pass has taken its
    // count and has to wait a frame.
    RunFrame();
    EXPECT_EQ(CountOf(journal, "fromTick.Tick"), 1u) << "the pass re-reads the object count";
    EXPECT_EQ(CountOf(journal, "fromTick.LateTick"), 1u);
    EXPECT_EQ(CountOf(journal, "fromLateTick.LateTick"), 0u) << "the late pass reads the count once";
    RunFrame();
    EXPECT_EQ(CountOf(journal, "fromLateTick.LateTick"), 1u);
}
