/*
 * Checks a collider from three sides: its stored JSON form, its inspector panel, and its
 * membership in the collision system. The JSON tests start from kStored and either load it
 * unchanged or damage one key first. The panel tests draw a component in a headless GUI and
 * compare both the layout and the fields afterwards, since showing a value must not alter it. The
 * last test works on the World and CollisionSystem singletons, so it clears the level before
 * counting colliders.
 */
#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>  // GetItemID: which widget was drawn last
#include <nlohmann/json.hpp>

#include "PhysicsScene.h"

using namespace PhysicsTest;

namespace {
// The fractions 1.5 and 0.5 are exact in binary, so they survive the trip through float and the
// written JSON can be compared with ==.
const nlohmann::json kStored = nlohmann::json::parse(R"({
        "Shape": 4, "Debug": true,
        "Transform": {"Position": {"x": 1.5, "y": -2}, "Rotation": 0.5},
        "Scale": {"x": 3, "y": 4}
    })");
}

TEST(ColliderKeys, ReadAndWrite)
{
    Collider c;
    c.FetchComponent(kStored);
    EXPECT_EQ(c.Shape, OBB);
    EXPECT_TRUE(c.Debug);
    EXPECT_EQ(c.offset.position, glm::vec3(1.5f, -2, 0));
    EXPECT_FLOAT_EQ(c.offset.rotation, 0.5f);
    EXPECT_EQ(c.offset.scale, glm::vec3(3, 4, 0));
    nlohmann::json written;
    c.SerializeComponent(written);
    EXPECT_EQ(written, kStored);
}

TEST(ColliderKeys, ScaleInsideTransformDoesNotLoad)
{
    nlohmann::json misplaced = kStored;
    misplaced["Transform"]["Scale"] = misplaced["Scale"];
    misplaced.erase("Scale");
    Collider c;
    try {
        c.FetchComponent(misplaced);
        FAIL() << "loaded without a top-level Scale";
    } catch (const nlohmann::json::out_of_range& e) {
        EXPECT_NE(std::string(e.what()).find("key 'Scale' not found"), std::string::npos) << e.what();
    }
    // The stored shape is OBB, so AABB here is the value a new collider starts with: the missing
    // key must be noticed before any field is assigned.
    EXPECT_EQ(c.Shape, AABB);  // nothing half-read
    EXPECT_EQ(c.offset.position, glm::vec3(0.0f));
}

TEST(ColliderKeys, UnknownShapeCodeIsRefusedInWords)
{
    nlohmann::json bad = kStored;
    // The codes are 1, 2 and 4, so 3 lies inside their range and a plain upper and lower bound
    // would let it through.
    bad["Shape"] = 3;
    Collider c;
    try {
        c.FetchComponent(bad);
        FAIL() << "shape 3 accepted";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Collider \"Shape\" must be 1 (AABB), 2 (Circle) or 4 (OBB), not 3");
    }
    bad["Shape"] = "OBB";
    EXPECT_THROW(c.FetchComponent(bad), nlohmann::json::type_error);
}

namespace {
// Draws inspector panels in frames of a headless GUI context.
struct Panel {
    Panel()
    {
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = ImVec2(800, 600);
        unsigned char* pixels;
        int w, h;
        // The pixels are not used, but the call builds the font atlas, which NewFrame needs when
        // no renderer backend does it.
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    ~Panel() { ImGui::DestroyContext(); }

    // What the panel drew: the id of its last widget (0 for a multi-field one, which ends in
    // a group) and how many rows it took.
    struct Drawn {
        ImGuiID last;
        int rows;
    };
    Drawn Draw(Component& c)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        const float top = ImGui::GetCursorPosY();
        c.DrawProperties();
        // The item id is read before End, while the panel's last widget is still the current item.
        // Adding 0.5 before the cast rounds to the nearest row, so 3.98 counts as 4.
        const Drawn drawn{ImGui::GetItemID(),
                          int((ImGui::GetCursorPosY() - top) / ImGui::GetFrameHeightWithSpacing() + 0.5f)};
        ImGui::End();
        ImGui::EndFrame();
        return drawn;
    }
    // ImGui hashes a label together with the enclosing window's id, so this opens the same
    // "Inspector" window as Draw; elsewhere the same label would give another id.
    ImGuiID IdOf(const char* label)
    {
        ImGui::NewFrame();
        ImGui::Begin("Inspector");
        const ImGuiID id = ImGui::GetID(label);
        ImGui::End();
        ImGui::EndFrame();
        return id;
    }
};
}  // namespace

TEST(ColliderPanel, ShowsTheShapeOfTheColliderShownAndChangesNothing)
{
    Panel panel;
    // Debug Render, Shape, Position, then the shape's own fields.
    struct Case {
        int shape;
        ImGuiID last;
        int rows;
    };
    // One panel serves all three colliders, so a shape remembered from the previous one would show
    // up as a wrong row count or last id.
    for (Case c : {Case{Circle, panel.IdOf("Radius"), 4}, Case{OBB, panel.IdOf("Rotation"), 5}, Case{AABB, 0, 4}}) {
        Collider collider;
        collider.Shape = c.shape;
        collider.offset.scale = {2, 3, 0};
        collider.offset.rotation = 0.25f;
        for (int frame = 0; frame < 2; ++frame) {
            const Panel::Drawn drawn = panel.Draw(collider);
            EXPECT_EQ(drawn.last, c.last) << c.shape;
            EXPECT_EQ(drawn.rows, c.rows) << c.shape;
        }
        EXPECT_EQ(collider.Shape, c.shape);
        EXPECT_EQ(collider.offset.scale, glm::vec3(2, 3, 0));
        EXPECT_FLOAT_EQ(collider.offset.rotation, 0.25f);
    }
}

TEST(RigidBodyPanel, ShowingChangesNothing)
{
    Panel panel;
    RigidBody body(0.5f);
    body.Velocity = {1, 2, 3};
    EXPECT_EQ(panel.Draw(body).rows, 5);
    EXPECT_FLOAT_EQ(body.InvMass, 0.5f);
    EXPECT_EQ(body.Velocity, glm::vec3(1, 2, 3));
    EXPECT_EQ(body.Gravity, glm::vec3(0, -250, 0));
}

TEST(ColliderLifecycle, JoinsAtBeginPlayAndLeavesAtDestroy)
{
    World::GetInstance().ClearLevel(false);
    GameObject* owner = World::GetInstance().GetSpace(0)->SpawnObject("Owner");
    Collider* c = new Collider();
    owner->AddComp(c);
    CollisionSystem& system = CollisionSystem::GetInstance();
    // AddComp alone does not register the collider; only BeginPlay puts it in the list.
    EXPECT_EQ(system.dynamicColliders.size(), 0u);
    c->BeginPlay();
    ASSERT_EQ(system.dynamicColliders.size(), 1u);
    c->Destroy();
    EXPECT_EQ(system.dynamicColliders.size(), 0u);
}
