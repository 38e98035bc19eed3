/*
 * Advances the owner's rotation by speed times frame time on each tick, and carries the speed
 * through JSON and the property panel.
 */
#include "Spinner.h"

#include <imgui.h>

#include "Orvax.h"

namespace Game {

void Spinner::Tick(float dt)
{
    if (Orvax::GameObject* owner = GetParent())
        owner->SetRotation(owner->GetRotation() + mSpeed * dt);
}

void Spinner::SerializeComponent(nlohmann::json& out) const { out["Speed"] = mSpeed; }

void Spinner::FetchComponent(const nlohmann::json& in)
{
    // A file without the key keeps the current speed.
    if (in.contains("Speed"))
        mSpeed = in["Speed"].get<float>();
}

void Spinner::DrawProperties() { ImGui::DragFloat("Speed", &mSpeed, 0.01f, -20.0f, 20.0f, "%.3f"); }

}  // namespace Game
