/*
 * Each tick turns gravity into a force, adds it to what AddForce has gathered, then converts the
 * sum into velocity and moves the owner. Force carries data between these steps and is emptied
 * only when the body really integrates. Creating, attaching and destroying a body each call
 * NoteBodyChange.
 */
#include "Physics/RigidBody.h"

#include <cmath>

#include <imgui.h>

#include "Core/GameObject.h"
#include "Physics/Internal/BodyChanges.h"

namespace Orvax::Physics {
namespace {
// A NaN inverse mass counts as zero.
bool HasMass(float invMass) { return invMass != 0.0f && !std::isnan(invMass); }
}  // namespace

RigidBody::RigidBody(float invMass) : InvMass(invMass) { NoteBodyChange(); }

RigidBody::~RigidBody() { NoteBodyChange(); }

void RigidBody::Construct() { NoteBodyChange(); }

void RigidBody::AddForce(glm::vec3 f) { Force += f; }

void RigidBody::Integrate(float dt)
{
    GameObject* owner = GetParent();
    // Done before the immovable check, so a body that stays put also records its current position.
    if (owner)
        PreviousPosition = owner->GetPosition();
    if (!HasMass(InvMass) || IsStatic) {
        // Forces added meanwhile are kept: they act once the body moves again.
        Velocity = glm::vec3(0.0f);
        return;
    }
    // Velocity is updated before the position uses it. From rest with InvMass * Force = -250, dt =
    // 0.016 and Drag = 0.99, velocity becomes -4 * 0.99 = -3.96 and the owner moves by about
    // -0.063.
    Velocity = (InvMass * Force * dt + Velocity) * Drag;
    if (owner) {
        PreviousPosition = owner->GetPosition();
        owner->SetPosition(owner->GetPosition() + Velocity * dt);
    }
    Force = glm::vec3(0.0f);
    PreviousVelocity = Velocity;
}

void RigidBody::BeginPlay()
{
    if (GameObject* owner = GetParent())
        PreviousPosition = owner->GetPosition();
}

void RigidBody::Tick(float dt)
{
    // Dividing by InvMass cancels the multiplication in Integrate, so mass does not change the
    // fall: InvMass 0.5 gives a force of -500, which yields -250 again. The mass check also keeps
    // zero out of the division.
    if (HasMass(InvMass) && !IsStatic)
        Force += Gravity * (1.0f / InvMass);
    Integrate(dt);
}

void RigidBody::SerializeComponent(nlohmann::json& out) const
{
    out["IsStatic"] = IsStatic;
    out["InvMass"] = InvMass;
    out["Drag"] = Drag;
}

void RigidBody::FetchComponent(const nlohmann::json& in)
{
    // Read everything first so that a bad file leaves the body as it was.
    const bool isStatic = in.at("IsStatic").get<bool>();
    const float invMass = in.at("InvMass").get<float>();
    const float drag = in.at("Drag").get<float>();
    IsStatic = isStatic;
    InvMass = invMass;
    Drag = drag;
}

void RigidBody::DrawProperties()
{
    ImGui::Checkbox("Is Static", &IsStatic);
    ImGui::SliderFloat("Inverse Mass", &InvMass, 0.0f, 1.0f, "%.3f");
    ImGui::SliderFloat("Drag", &Drag, -1.0f, 1.0f, "%.3f");
    ImGui::SliderFloat3("Gravity(Global)", &Gravity.x, -1500.0f, 5000.0f, "%.3f");
    ImGui::InputFloat3("Velocity", &Velocity.x, "%.3f");
}
}  // namespace Orvax::Physics
