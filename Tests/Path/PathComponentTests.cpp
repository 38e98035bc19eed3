/*
 * Checks editing a path with keys and cursor, and saving, loading and cloning it. The fixture puts
 * a fake key source under the input layer; a frame then sets the held keys and the cursor, updates
 * the input and ticks the editor. Clicked points flow into the path, its owner's box and the
 * meshes. Later tests pass JSON or a level file through the component and check that one collider
 * stays on its object.
 */
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "Core/Factory.h"
#include "Core/Runtime/EngineComponents.h"
#include "Core/World.h"
#include "Events/EventDispatcher.h"
#include "Events/EventList.h"
#include "Path/Components/PathComponent.h"
#include "Path/PathTerrain.h"
#include "Physics/Collider.h"
#include "Platform/Input.h"
#include "Support/PipelineFixture.h"

using namespace Orvax;
using namespace Orvax::Path;
namespace Input = Orvax::Platform::Input;

namespace {

// FakeKeys is a free function with no access to the fixture, so the held keys live in this shared
// set, which Frame replaces as a whole.
std::set<unsigned char>& HeldKeys()
{
    static std::set<unsigned char> keys;
    return keys;
}

bool FakeKeys(unsigned char key) { return HeldKeys().count(key) > 0; }

class PathEditing : public OrvaxTest::PipelineTest {
protected:
    void SetUp() override
    {
        PipelineTest::SetUp();
        Input::SetKeySource(&FakeKeys);
        GameObject* object = mSpace->SpawnObject("Terrain");
        mPath = new PathComponent();
        object->AddComp(mPath);
        mPath->addingPoints = true;
    }
    void TearDown() override
    {
        // Undone before the base tears down, so that no later test reads these keys.
        Input::SetKeySource(nullptr);
        PipelineTest::TearDown();
    }

    // One editor frame with these keys held at the cursor position.
    void Frame(glm::vec2 mouse, std::initializer_list<unsigned char> keys)
    {
        HeldKeys() = keys;
        Input::mousePosition = mouse;
        Input::Update(1.0f / 60.0f);
        mPath->EditorTick();
    }
    // A press needs a frame with the keys released after it, or the next click would look like the
    // same keys still held.
    void Click(glm::vec2 at)
    {
        Frame(at, {0x11, 0x01});
        Frame(at, {});
    }

    PathComponent* mPath = nullptr;
};

}  // namespace

TEST_F(PathEditing, CtrlClickAddsOnePointPerSpotAndTheOwnerFollowsTheBox)
{
    Click({0, 0});
    Click({0, 0});
    EXPECT_EQ(mPath->path.Size(), 1u);
    Click({200, 0});
    Click({200, -100});
    ASSERT_EQ(mPath->path.Size(), 3u);
    GameObject* owner = mPath->GetParent();
    // The box spans x 0 to 200 and y -100 to 0, so the owner sits at its centre (100, -50) with
    // its size as scale. Local points are taken from there: (0, 0) becomes (-100, 50).
    EXPECT_EQ(owner->GetPosition(), glm::vec3(100, -50, 0));
    EXPECT_EQ(owner->GetScale(), glm::vec3(200, 100, 0));
    EXPECT_EQ(mPath->path.localPoints[0], glm::vec3(-100, 50, 0));
}

TEST_F(PathEditing, CtrlSpaceDeletesEveryPointWithinTenUnits)
{
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(6, 0), glm::vec2(200, 0), glm::vec2(200, -100)})
        Click(p);
    // The cursor is 3 units from both (0, 0) and (6, 0), so one key press removes two neighbouring
    // points, and the removal must not skip the second.
    Frame({3, 0}, {0x11, 0x20});
    EXPECT_EQ(mPath->path.Size(), 2u);
}

TEST_F(PathEditing, DraggingHoldsThePointByIndexAcrossEdits)
{
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(200, -100)})
        Click(p);
    Frame({200, 0}, {0x11, 0x04});   // picks point 1
    // The cursor jumps about 51 units in one frame, far from where the point was, so the point
    // must be remembered and not looked up under the cursor again.
    Frame({250, 10}, {0x11, 0x04});  // moves it
    Frame({260, 20}, {0x11, 0x04});
    EXPECT_EQ(mPath->path.points[1], glm::vec3(260, 20, 0));
    Frame({260, 20}, {});
    EXPECT_FALSE(mPath->draggedPoint.has_value());
}

TEST_F(PathEditing, InnerThicknessRebuildsEdgeAndInkButNotTheInnerMesh)
{
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(200, -100)})
        Click(p);
    const unsigned inner = mPath->GetPolygonRebuilds(), edge = mPath->GetEdgeRebuilds(), ink = mPath->GetInkRebuilds();
    mPath->SetInnerThickness(30.0f);
    EXPECT_EQ(mPath->GetPolygonRebuilds(), inner);
    EXPECT_EQ(mPath->GetEdgeRebuilds(), edge + 1);
    EXPECT_EQ(mPath->GetInkRebuilds(), ink + 1);
}

TEST_F(PathEditing, InsertPointOnTheClosingSegmentAppendsItsMidpoint)
{
    for (glm::vec2 p : {glm::vec2(0, 0), glm::vec2(200, 0), glm::vec2(200, -100)})
        Click(p);
    // With three points, segment 2 runs from (200, -100) back to (0, 0). Its midpoint (100, -50)
    // goes after the last point, as that segment has no following point in the list.
    mPath->selectedSegments = {2};
    mPath->InsertPointInSelectedSegment();
    ASSERT_EQ(mPath->path.Size(), 4u);
    EXPECT_EQ(mPath->path.points[3], glm::vec3(100, -50, 0));
}

TEST_F(PathEditing, KeysRoundTripWithSavedSegmentTypesAndNumericPointOrder)
{
    nlohmann::json saved;
    // nlohmann sorts object keys as text, with "10" before "2", so loading has to order the points
    // by number.
    for (int i = 0; i <= 10; ++i)
        saved["Points"][std::to_string(i)] = {{"x", i * 10.0f}, {"y", i == 10 ? -50.0f : (i % 2) * 5.0f}, {"z", 0}};
    for (int i = 0; i <= 10; ++i)
        saved["SegmentType"][std::to_string(i)] = i == 3 ? 2 : 1;
    saved.update({{"showPathMesh", true}, {"mPivotX", 0}, {"mPivotY", 0}, {"mPivotZ", 0}, {"IsCCW", -1}});
    mPath->FetchComponent(saved);
    ASSERT_EQ(mPath->path.Size(), 11u);
    EXPECT_EQ(mPath->path.points[10].x, 100.0f) << "10 comes after 9";
    EXPECT_EQ(mPath->path.segments[3].type, Ceil);
    EXPECT_EQ(mPath->path.segments[0].type, Wall) << "kept although its slope makes a floor";

    nlohmann::json again;
    mPath->SerializeComponent(again);
    PathComponent copy;
    copy.FetchComponent(again);
    for (std::size_t i = 0; i < copy.path.segments.size(); ++i)
        EXPECT_EQ(copy.path.segments[i].type, mPath->path.segments[i].type) << i;
}

TEST_F(PathEditing, AGapInThePointsKeepsThePresentOnesAndABadValueLoadsNothing)
{
    nlohmann::json gap = {{"showPathMesh", false}, {"mPivotX", 0}, {"mPivotY", 0}, {"mPivotZ", 0}, {"IsCCW", -1}};
    gap["Points"] = {{"0", {{"x", 0}, {"y", 0}, {"z", 0}}}, {"2", {{"x", 10}, {"y", 0}, {"z", 0}}}};
    gap["SegmentType"] = {{"0", 0}};
    mPath->FetchComponent(gap);
    EXPECT_EQ(mPath->path.Size(), 2u);
    EXPECT_TRUE(LogMentions("\"Points\" has no member \"1\""));

    // The bad entry comes after good ones, so the values must be read before the path is changed;
    // otherwise the points of the earlier load would be lost.
    nlohmann::json bad = gap;
    bad["Points"]["3"] = {{"x", "far"}, {"y", 0}, {"z", 0}};
    EXPECT_THROW(mPath->FetchComponent(bad), nlohmann::json::exception);
    EXPECT_EQ(mPath->path.Size(), 2u) << "a failed read changes nothing";
}

TEST_F(PathEditing, RepeatedConstructAddsOneColliderAndDestroyKeepsOtherPathsCleanAll)
{
    mPath->Construct();
    mPath->Construct();
    int colliders = 0;
    GameObject* owner = mPath->GetParent();
    for (std::size_t i = 0; i < owner->GetComponentCount(); ++i)
        colliders += dynamic_cast<Physics::Collider*>(owner->GetComponent(i)) != nullptr;
    EXPECT_EQ(colliders, 1);

    PathComponent* other = PathTest::AddPath(mSpace, {{0, 0, 0}, {100, 0, 0}, {100, -100, 0}});
    // Gives the other path an ink range for CleanAll to clear, which shows that its handler is
    // still subscribed after mPath is destroyed.
    other->Organize({10, 30}, 0);
    mPath->Destroy();
    Engine::Events::EventDispatcher::get_instance().trigger_event(Eventlist::CleanAll(), nullptr);
    EXPECT_TRUE(other->path.inkRanges.empty());
}

TEST_F(PathEditing, ASavedLevelAndACloneEachKeepOneColliderOnThePathObject)
{
    Factory::RegisterComponents();
    const auto colliders = [](const GameObject* object) {
        int count = 0;
        for (std::size_t i = 0; i < object->GetComponentCount(); ++i)
            count += dynamic_cast<Physics::Collider*>(const_cast<GameObject*>(object)->GetComponent(i)) != nullptr;
        return count;
    };
    PathComponent* pc = PathTest::AddPath(mSpace, {{0, 0, 0}, {200, 0, 0}, {200, -100, 0}});
    pc->GetParent()->SetName("Hill");
    World& world = World::GetInstance();
    const std::string file = TempFile("hill.olevel");
    world.SaveScene(file.c_str());
    std::ifstream in(file);
    const std::string saved((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(saved.find("\"No Name\""), std::string::npos) << "the added collider is saved under its default name";

    world.ClearLevel(true);
    nlohmann::json reread = nlohmann::json::parse(saved);
    world.LoadSceneJ(reread);
    GameObject* hill = world.GetObjectByName("Hill");
    ASSERT_NE(hill, nullptr);
    // The file holds both the path component and the collider it added. The factory skips the
    // unnamed collider and the path adds its own again, so loading does not leave two.
    EXPECT_EQ(colliders(hill), 1);
    EXPECT_TRUE(LogMentions("No Name")) << "the factory names the entry it skips";
    auto* loaded = hill->GetComponent<PathComponent>();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->path.Size(), 3u);

    GameObject* clone = world.Clone(hill);
    ASSERT_NE(clone, nullptr);
    world.GetSpace(0)->SpawnObject(clone);
    EXPECT_EQ(colliders(clone), 1);
    ASSERT_NE(clone->GetComponent<PathComponent>(), nullptr);
    // The clone must point to its own collider, not to the one on the original.
    EXPECT_EQ(clone->GetComponent<PathComponent>()->GetAddedCollider(), clone->GetComponent<Physics::Collider>());
}
