/*
 * Draws the selected object's widgets and applies each edit to the live object in the same frame.
 * DrawObjectInspector asks the selection for the object and hands it to the helpers, which go
 * through SceneEdits for the transform and the components. Nothing is kept between frames: the
 * name and the transform are read again on every draw.
 */
#include "ObjectInspector.h"

#include <string>
#include <vector>

#include <imgui.h>
#include <imgui_stdlib.h>

namespace Game::Editor {

namespace {

void DrawNameField(Orvax::GameObject& object)
{
    std::string name = object.GetName();
    if (ImGui::InputText("Name", &name))
        object.SetName(name.c_str());
}

void DrawAddComponent(Orvax::GameObject& object)
{
    if (!ImGui::BeginCombo("Add component", "choose..."))
        return;
    // Read when the list opens: a module reload may have brought new names.
    for (const std::string& name : Orvax::Factory::RegisteredNames())
        if (ImGui::Selectable(name.c_str()))
            AddComponent(object, name);
    ImGui::EndCombo();
}

void DrawComponents(Orvax::GameObject& object)
{
    for (std::size_t c = 0; c < object.GetComponentCount(); ++c) {
        Orvax::Component* component = object.GetComponent(c);
        // The pointer keeps the ids apart when two components share a name, so a Remove button
        // answers for its own component.
        ImGui::PushID(component);
        // Overlap is allowed so that the Remove button, drawn over the header's right end, gets
        // its own clicks.
        const bool open = ImGui::CollapsingHeader(component->GetName(), ImGuiTreeNodeFlags_AllowItemOverlap);
        ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - 60.0f);
        if (ImGui::SmallButton("Remove"))
            RemoveComponent(object, *component);
        if (open)
            component->DrawProperties();
        ImGui::PopID();
    }
}

}  // namespace

bool DrawTransformFields(TransformFields& fields)
{
    bool changed = ImGui::DragFloat3("Position", &fields.position.x, 1.0f, 0.0f, 0.0f, "%.3f");
    // Joined with |= so that the later fields are still drawn after an earlier one has changed.
    changed |= ImGui::DragFloat("Rotation", &fields.rotation, 0.01f, 0.0f, 0.0f, "%.3f");
    changed |= ImGui::DragFloat3("Scale", &fields.scale.x, 0.5f, 0.0f, 0.0f, "%.3f");
    return changed;
}

void DrawObjectInspector(EditorTools& tools)
{
    Orvax::GameObject* object = tools.selection.Get();
    if (object == nullptr) {
        ImGui::TextDisabled("Click an object in the view or in the tree.");
        return;
    }
    ImGui::PushID(object);
    DrawNameField(*object);
    TransformFields fields = ReadTransform(*object);
    if (DrawTransformFields(fields))
        ApplyTransform(*object, fields);
    if (ImGui::Button("Remove object")) {
        RemoveObject(*object);
        // Cleared at once, and the return skips the remaining widgets, so nothing below edits an
        // object already up for removal.
        tools.selection.Clear();
        ImGui::PopID();
        return;
    }
    DrawAddComponent(*object);
    DrawComponents(*object);
    ImGui::PopID();
}

}  // namespace Game::Editor
