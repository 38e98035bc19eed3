/*
 * Holds a collision shape as a code plus an offset that is added to the owner's transform, and
 * ties its lifetime to the collision system. BeginPlay registers the collider, Destroy takes it
 * out, and the destructor has the system forget it even when Destroy never ran. Loading and the
 * inspector both check shape codes through ShapeIndex, so the two tables below decide which shapes
 * are accepted.
 */
#include "Physics/Collider.h"

#include <stdexcept>
#include <string>

#include <imgui.h>

#include "Core/GameObject.h"
#include "Graphics/DebugShapes.h"
#include "Physics/CollisionSystem.h"

namespace Orvax::Physics {
namespace {
const char* const kShapeNames[] = {"AABB", "Circle", "OBB"};
// Runs parallel to kShapeNames: the same position must mean the same shape in both. Codes are not
// positions: OBB has code 4 but position 2.
const int kShapeCodes[] = {AABB, Circle, OBB};

// The inspector's combo position of a shape code; -1 for a code the engine never produces.
int ShapeIndex(int shape)
{
    for (int i = 0; i < 3; ++i) {
        if (kShapeCodes[i] == shape)
            return i;
    }
    return -1;
}

int ReadShape(const nlohmann::json& in)
{
    // A missing key or a value of the wrong type throws here too, as json exceptions.
    const int shape = in.at("Shape").get<int>();
    if (ShapeIndex(shape) < 0)
        throw std::runtime_error("Collider \"Shape\" must be 1 (AABB), 2 (Circle) or 4 (OBB), not " +
                                 std::to_string(shape));
    return shape;
}
}  // namespace

Collider::Collider() = default;

Collider::~Collider()
{
    // Whatever way the collider goes (removal, its owner's deletion, a level clear), the
    // collision system must not keep a pointer to it.
    CollisionSystem::ForgetDestroyedCollider(this);
}

void Collider::BeginPlay() { CollisionSystem::GetInstance().AddCollider(this, false); }

void Collider::Tick(float)
{
    if (Debug)
        DrawOutline();
}

void Collider::Destroy() { RemoveCollider(); }

void Collider::RemoveCollider() { CollisionSystem::GetInstance().RemoveCollider(this); }

void Collider::DrawOutline() const
{
    const GameObject* owner = GetParent();
    if (!owner)
        return;
    const Graphics::Color white(1.0f, 1.0f, 1.0f, 1.0f);
    const Math::Transform world = owner->GetTransform();
    // The offset is added along the world axes, so turning the owner does not swing the collider
    // around it.
    const glm::vec3 centre(world.position.x + offset.position.x, world.position.y + offset.position.y, 0.0f);
    // Scales add up rather than multiply, and for a circle the sum is a diameter: owner 40 and
    // offset 10 give radius 25. An offset scale of zero leaves the owner's own size.
    if (Shape == Circle)
        DebugShapes::Circle(centre, (world.scale.x + offset.scale.x) * 0.5f, white);
    else
        DebugShapes::OrientedRect(centre, glm::vec2(world.scale) + glm::vec2(offset.scale),
                                  world.rotation + offset.rotation, white);
}

void Collider::SerializeComponent(nlohmann::json& out) const
{
    out["Shape"] = Shape;
    out["Debug"] = Debug;
    out["Transform"]["Position"]["x"] = offset.position.x;
    out["Transform"]["Position"]["y"] = offset.position.y;
    out["Transform"]["Rotation"] = offset.rotation;
    out["Scale"]["x"] = offset.scale.x;
    out["Scale"]["y"] = offset.scale.y;
}

void Collider::FetchComponent(const nlohmann::json& in)
{
    // Read everything first so that a bad file leaves the collider as it was.
    const int shape = ReadShape(in);
    const bool debug = in.at("Debug").get<bool>();
    const nlohmann::json& transform = in.at("Transform");
    const float x = transform.at("Position").at("x").get<float>();
    const float y = transform.at("Position").at("y").get<float>();
    const float rotation = transform.at("Rotation").get<float>();
    const nlohmann::json& scale = in.at("Scale");
    const float sx = scale.at("x").get<float>();
    const float sy = scale.at("y").get<float>();

    // Nothing from here on can throw, so the fields change together or not at all.
    Shape = shape;
    Debug = debug;
    offset.position = glm::vec3(x, y, 0.0f);
    offset.rotation = rotation;
    offset.scale = glm::vec3(sx, sy, 0.0f);
}

void Collider::DrawProperties()
{
    ImGui::Checkbox("Debug Render", &Debug);
    // The selection is this collider's own shape: showing the panel never changes it.
    int selected = ShapeIndex(Shape);
    // An unknown code shows as no selection (-1) and stays in Shape until the user picks an entry.
    if (ImGui::Combo("Shape", &selected, kShapeNames, 3) && selected >= 0)
        Shape = kShapeCodes[selected];

    // Edits two floats in a row starting at x, so y must directly follow x in the vector.
    ImGui::DragFloat2("Position", &offset.position.x, 1.0f, -2000.0f, 2000.0f, "%.3f");
    switch (Shape) {
        case AABB:
            ImGui::DragFloat2("Scale", &offset.scale.x, 1.0f, 0.0f, 1000.0f, "%.3f");
            break;
        case Circle:
            // Only scale.x counts for a circle; scale.y keeps its value for a later switch back to
            // a box.
            ImGui::DragFloat("Radius", &offset.scale.x, 1.0f, 0.0f, 1000.0f, "%.3f");
            break;
        case OBB:
            ImGui::DragFloat2("Scale", &offset.scale.x, 1.0f, 0.0f, 1000.0f, "%.3f");
            ImGui::DragFloat("Rotation", &offset.rotation, 1.0f, 0.0f, 360.0f, "%.3f");
            break;
        default:
            break;
    }
}
}  // namespace Orvax::Physics
