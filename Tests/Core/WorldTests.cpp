/*
 * Tests the world's lookups by name, tag and predicate, the clearing of a level, and above all the
 * deferred removal of objects, children and components. Remove calls only queue a request;
 * DestroyPendingRemovals carries the queue out in one pass, components first, then children, then
 * objects. Recording objects and components write their destruction and deletion to a journal,
 * which the tests count or compare in order. The tests share the World singleton, and the exact
 * counts they expect need it to start out empty.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <vector>

#include "Core/Foundation/ConsoleD.h"
#include "Core/GameObject.h"
#include "Core/Space.h"
#include "Core/World.h"
#include "Support/Recorder.h"

using namespace Orvax;
using namespace OrvaxTest;

namespace {

// Keeps the list's order, so a query's walk order can be compared as plain text instead of
// pointers.
std::vector<std::string> Names(const List<GameObject*>& objects)
{
    std::vector<std::string> names;
    for (GameObject* obj : objects)
        names.push_back(obj->GetName());
    return names;
}

World& world() { return World::GetInstance(); }

}  // namespace

TEST(World, QueriesWalkSpacesThenObjectsInOrder)
{
    Space* first = world().SpawnSpace("First");
    Space* second = world().SpawnSpace("Second");
    // Spawned first but into the second space, so a lookup that went by spawn order would wrongly
    // return this crate instead of b.
    GameObject* a = second->SpawnObject("crate");
    GameObject* b = first->SpawnObject("crate");
    GameObject* c = first->SpawnObject("player");
    a->SetPosition({5.0f, 0.0f, 0.0f});
    // This tag comes from a string's buffer and the one below from a literal. The pointers differ,
    // so the tag lookup has to compare the text.
    std::string tag = "solid";
    a->AddTag(tag.c_str());
    c->AddTag("solid");

    EXPECT_EQ(world().GetSpaceByName("Second"), second);
    EXPECT_EQ(world().GetObjectCount(), 3u);
    EXPECT_EQ(world().GetObjectCount("crate"), 2u);
    EXPECT_EQ(world().GetObjectByName("crate"), b) << "first space first";
    EXPECT_EQ(world().GetObjectsByName("crate").first()->value, b);
    EXPECT_EQ(world().GetObjectsByName("crate").size(), 2u);
    EXPECT_EQ(world().GetObjectByTag("solid"), c);
    EXPECT_EQ(Names(world().GetObjectsByTag("solid")), (std::vector<std::string>{"player", "crate"}));
    EXPECT_EQ(world().GetObjectByName("nobody"), nullptr);
    EXPECT_TRUE(world().GetObjectsByTag("nothing").empty());

    // Only a, moved to x = 5, passes the test x > 1.
    std::function<bool(GameObject*)> farRight = [](GameObject* o) { return o->GetPosition().x > 1.0f; };
    EXPECT_EQ(world().GetObjectWithPredicate(farRight), a);
    EXPECT_EQ(world().GetObjectsWithPredicate(farRight).size(), 1u);
    // Calling an empty std::function throws bad_function_call, and both queries let that reach the
    // caller.
    std::function<bool(GameObject*)> empty;
    EXPECT_THROW(world().GetObjectWithPredicate(empty), std::bad_function_call);
    EXPECT_THROW(world().GetObjectsWithPredicate(empty), std::bad_function_call);
}

TEST(World, SpawningAndClearingTheLevel)
{
    GameObject* loose = new GameObject();
    try {
        // The failed spawn leaves the object with the caller: loose is still valid and is spawned
        // again below.
        world().SpawnObject(loose);
        FAIL() << "spawned into a world without spaces";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("no space"), std::string::npos) << e.what();
    }

    Space* space = world().SpawnSpace("Main");
    EXPECT_EQ(world().SpawnObject(loose), loose);
    GameObject* other = space->SpawnObject("other");
    // The list goes from loose, other to other, loose. Ids are positions in that list, so both
    // objects change theirs.
    space->SpawnObject(loose);
    EXPECT_EQ(space->GetObjectCount(), 2u) << "spawning twice keeps one entry";
    EXPECT_EQ(space->GetObjectById(1), loose) << "...at the end";
    EXPECT_EQ(space->GetObjectById(0), other);
    EXPECT_EQ(space->GetObjectById(2), nullptr);
    EXPECT_EQ(loose->GetSpace(), space);

    // The space moves by 1 along x, and its object's world position follows.
    space->Transform({{1.0f, 0.0f, 0.0f}, 0.0f, {1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(other->GetWorldPosition(), glm::vec3(1.0f, 0.0f, 0.0f));

    // Queued here, then deleted with the level. An entry left in the queue would point to freed
    // memory when DestroyPendingRemovals runs further down.
    world().RemoveObject(other);
    // With false one space remains, under the name "Main Space" and not the "Main" spawned above;
    // with true, as below, none remains. The space is fetched from the world again instead of
    // through the old pointer.
    world().ClearLevel(false);
    ASSERT_EQ(world().GetSpaceCount(), 1u);
    EXPECT_STREQ(world().GetSpace(0)->GetName(), "Main Space");
    EXPECT_EQ(world().GetObjectCount(), 0u);
    EXPECT_FALSE(world().HasPendingRemovals()) << "pending removals of deleted objects are dropped";
    world().DestroyPendingRemovals();
    world().ClearLevel(true);
    EXPECT_EQ(world().GetSpaceCount(), 0u);
}

TEST(DeferredDestruction, ComponentsThenChildrenThenObjectsEachOnce)
{
    Journal journal;
    Space* space = world().SpawnSpace("Main");
    // The downcast is valid because the object handed in, and returned, is a RecordingObject.
    auto* keep = static_cast<RecordingObject*>(space->SpawnObject(new RecordingObject(journal, "keep")));
    auto* doomed = static_cast<RecordingObject*>(space->SpawnObject(new RecordingObject(journal, "doomed")));
    auto* last = space->SpawnObject(new RecordingObject(journal, "last"));
    auto* part = new RecordingComponent(journal, "part");
    doomed->AddComp(part);
    auto* child = new RecordingObject(journal, "child");
    keep->AddChild(child);
    auto* gone = new RecordingComponent(journal, "gone");
    keep->AddComp(gone);
    // Lets a normal frame pass and then clears the journal, so that only entries caused by the
    // removals are left to compare.
    RunFrame();
    journal.clear();

    // The requests are made object first, so the expected order shows that the pass sorts by kind
    // and not by time of request.
    space->RemoveObject(doomed);
    doomed->RemoveComp(part);  // the object and one of its components in the same frame
    keep->RemoveChild(child);
    keep->RemoveComp(gone);
    keep->RemoveComp(gone);  // twice: destroyed once
    EXPECT_EQ(space->GetObjectCount(), 3u) << "nothing happens before the end of the frame";
    world().DestroyPendingRemovals();

    // Only the Destroy and deleted entries matter for the order; other recorded hooks are filtered
    // out.
    Journal order;
    for (const std::string& e : journal)
        if (e.find("Destroy") != std::string::npos || e.find("deleted") != std::string::npos)
            order.push_back(e);
    // doomed's Destroy no longer reaches "part": step one took it out of its list.
    // Components go in ascending address order, all of them before children, children before objects.
    Journal components = std::less<Component*>()(gone, part)
                             ? Journal{"gone.Destroy", "gone.deleted", "part.Destroy", "part.deleted"}
                             : Journal{"part.Destroy", "part.deleted", "gone.Destroy", "gone.deleted"};
    // The component part depends on where the allocator placed gone and part, so it is chosen at
    // run time; the child and object entries that follow are fixed.
    Journal expected = components;
    for (const char* e : {"child.Destroy", "child.deleted", "doomed.Destroy", "doomed.deleted"})
        expected.push_back(e);
    EXPECT_EQ(order, expected);
    EXPECT_EQ(space->GetObjectCount(), 2u);
    // Before the pass the ids were keep 0, doomed 1, last 2; without doomed, last moves down to 1.
    EXPECT_EQ(space->GetObjectById(1), last) << "ids shift after the frame";
    EXPECT_EQ(keep->GetChildCount(), 0u);
    EXPECT_EQ(keep->GetComponentCount(), 0u);
}

TEST(DeferredDestruction, AChildAndItsOwnChildRemovedTogetherAreDeletedOnce)
{
    Journal journal;
    GameObject* root = world().SpawnSpace("Main")->SpawnObject("root");
    auto* mid = new RecordingObject(journal, "mid");
    auto* leaf = new RecordingObject(journal, "leaf");
    root->AddChild(mid);
    mid->AddChild(leaf);
    auto* leafPart = new RecordingComponent(journal, "leafPart");
    leaf->AddComp(leafPart);
    // Each of the three can be reached twice: by its own request and through the owner that is
    // also going away. A pass that followed both ways would delete leaf and leafPart a second
    // time.
    root->RemoveChild(mid);
    mid->RemoveChild(leaf);
    leaf->RemoveComp(leafPart);
    world().DestroyPendingRemovals();
    EXPECT_EQ(CountOf(journal, "leaf.deleted"), 1u);
    EXPECT_EQ(CountOf(journal, "mid.deleted"), 1u);
    EXPECT_EQ(CountOf(journal, "leafPart.Destroy"), 1u);
    EXPECT_EQ(CountOf(journal, "leafPart.deleted"), 1u);
    EXPECT_EQ(root->GetChildCount(), 0u);
}

TEST(DeferredDestruction, RequestsMadeDuringThePassWaitForTheNextFrame)
{
    Journal journal;
    Space* space = world().SpawnSpace("Main");
    GameObject* a = space->SpawnObject("a");
    GameObject* b = space->SpawnObject("b");
    auto* trigger = new RecordingComponent(journal, "trigger");
    auto* later = new RecordingComponent(journal, "later");
    a->AddComp(trigger);
    b->AddComp(later);
    // Whatever the pointer order, the request from a Destroy hook is neither lost nor run in this pass.
    trigger->onDestroy = [&] {
        b->RemoveComp(later);
        space->RemoveObject(a);  // a is not being deleted this pass; must survive to the next
    };
    // Only the trigger's removal is queued before the pass; the other two requests arise while its
    // Destroy hook runs.
    a->RemoveComp(trigger);
    world().DestroyPendingRemovals();
    EXPECT_EQ(CountOf(journal, "later.Destroy"), 0u);
    // Both late requests are still queued, and both objects are still in the space.
    EXPECT_TRUE(world().HasPendingRemovals());
    EXPECT_EQ(space->GetObjectCount(), 2u);
    // The second pass destroys later and takes a out of the space, so b moves from id 1 to id 0.
    world().DestroyPendingRemovals();
    EXPECT_EQ(CountOf(journal, "later.deleted"), 1u);
    EXPECT_EQ(space->GetObjectCount(), 1u);
    EXPECT_EQ(space->GetObjectById(0), b);
}

TEST(DeferredDestruction, ARemovalNamingTheWrongOwnerDeletesNothing)
{
    Journal journal;
    Space* home = world().SpawnSpace("Home");
    Space* elsewhere = world().SpawnSpace("Elsewhere");
    auto* listed = home->SpawnObject(new RecordingObject(journal, "listed"));
    auto* child = new RecordingObject(journal, "child");
    listed->AddChild(child);
    GameObject* stranger = home->SpawnObject("stranger");
    auto* part = new RecordingComponent(journal, "part");
    listed->AddComp(part);

    elsewhere->RemoveObject(listed);  // the wrong space
    home->RemoveObject(child);        // a child is listed in no space
    stranger->RemoveComp(part);       // another object's component
    stranger->RemoveChild(child);     // another object's child
    // The mismatch shows only here: each request is checked against what the named owner really
    // holds, and is skipped with a message if the target is not there.
    world().DestroyPendingRemovals();

    // The counts are unsigned, so a sum of 0 means that each of them is 0.
    EXPECT_EQ(CountOf(journal, "listed.deleted") + CountOf(journal, "child.deleted") + CountOf(journal, "part.deleted"),
              0u);
    // The two are listed and stranger; child hangs below listed and does not count.
    EXPECT_EQ(home->GetObjectCount(), 2u);
    EXPECT_EQ(listed->GetChildCount(), 1u);
    EXPECT_EQ(listed->GetComponentCount(), 1u);
    const auto& log = Console::ConsoleD::GetInstance().GetLog();
    // One message for each of the four requests above. The exact count needs the console log to be
    // empty when the test starts.
    EXPECT_EQ(log.size(), 4u) << "each skipped removal says so";
    EXPECT_TRUE(log.contains("Removal of object \"child\" skipped: the space \"Home\" does not hold it"));
}
