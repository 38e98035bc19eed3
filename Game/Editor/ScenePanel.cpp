/*
 * Lays out the Scene window from top to bottom and turns clicks into calls on the editor's tools,
 * the level manager or the edit functions. What outlasts a frame, such as the selection, the Save
 * As text and the status line, lives in EditorTools, which is handed down to the helpers. The tree
 * is drawn before the inspector, so a selection made in it shows in the same frame.
 */
#include "ScenePanel.h"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "Hotkeys.h"
#include "LevelFiles.h"
#include "ObjectInspector.h"
#include "SceneEdits.h"

namespace Game::Editor {

namespace {

void DrawModeBar(EditorTools& tools)
{
    // Read once before the button, so label and text agree for the whole frame even when the click
    // changes the mode.
    const bool editing = tools.mode.IsEditing();
    if (ImGui::Button(editing ? "Play" : "Edit"))
        tools.mode.Toggle(tools.overlayObject);
    ImGui::SameLine();
    ImGui::TextUnformatted(editing ? "Editing: the game stands still" : "Playing");
    ImGui::SameLine();
    if (ImGui::Button("Reload module"))
        ReloadGameModule();
    if (const std::string reload = ModuleReloadLine(); !reload.empty())
        ImGui::TextWrapped("%s", reload.c_str());
    // TextDisabled does not wrap by itself; a wrap position of 0 wraps it at the window's edge.
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextDisabled("%s", kHotkeyHelp);
    ImGui::PopTextWrapPos();
    tools.frames.Draw();
}

void DrawLoadList(EditorTools& tools)
{
    if (!ImGui::BeginCombo("Load", "a level of the project..."))
        return;
    for (const BrowserEntry* level : tools.content.Levels())
        if (ImGui::Selectable(level->name.c_str()))
            Orvax::LevelManager::GetInstance().TransitionToLevel(level->key);
    ImGui::EndCombo();
}

void DrawLevelFiles(EditorTools& tools)
{
    const std::string& current = Orvax::LevelManager::GetInstance().GetCurrentLevel();
    ImGui::Text("Level: %s", current.empty() ? "(none)" : current.c_str());
    ImGui::SameLine();
    // Without a current level there is no key to save under, so the button is greyed out and takes
    // no click.
    ImGui::BeginDisabled(current.empty());
    if (ImGui::Button("Save"))
        SaveLevelFromPanel(tools, current);
    ImGui::EndDisabled();
    ImGui::InputText("##saveas", &tools.saveAs);
    ImGui::SameLine();
    if (ImGui::Button("Save As")) {
        // No key means the text was refused: nothing is saved, and the status line tells what is
        // expected.
        if (const std::optional<std::string> key = LevelKeyFromInput(tools.saveAs))
            SaveLevelFromPanel(tools, *key);
        else
            tools.status = "Save As needs a path inside the project's content, such as Levels\\Mine.olevel";
    }
    if (!tools.status.empty())
        ImGui::TextWrapped("%s", tools.status.c_str());
    DrawLoadList(tools);
}

void DrawObjectNode(EditorTools& tools, Orvax::GameObject& object)
{
    ImGui::PushID(&object);
    ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
    if (object.GetChildCount() == 0)
        flags |= ImGuiTreeNodeFlags_Leaf;
    if (tools.selection.Get() == &object)
        flags |= ImGuiTreeNodeFlags_Selected;
    const bool open = ImGui::TreeNodeEx(object.GetName(), flags);
    // A click on the arrow opens or closes the node and leaves the selection alone.
    if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen())
        tools.selection.Select(&object);
    if (open) {
        for (std::size_t k = 0; k < object.GetChildCount(); ++k)
            DrawObjectNode(tools, *object.GetChild(k));
        // TreePop belongs to open nodes only; a leaf counts as open and needs it too.
        ImGui::TreePop();
    }
    ImGui::PopID();
}

void DrawTree(EditorTools& tools)
{
    for (Orvax::Space* space : Orvax::World::GetInstance().GetSpaces()) {
        ImGui::PushID(space);
        const bool open = ImGui::TreeNodeEx(space->GetName(), ImGuiTreeNodeFlags_DefaultOpen);
        ImGui::SameLine();
        if (ImGui::SmallButton("Add object"))
            tools.selection.Select(AddObject(*space));
        if (open) {
            for (std::size_t i = 0; i < space->GetObjectCount(); ++i)
                DrawObjectNode(tools, *space->GetObjectById(i));
            ImGui::TreePop();
        }
        ImGui::PopID();
    }
}

}  // namespace

void SaveLevelFromPanel(EditorTools& tools, const std::string& key)
{
    tools.status = SaveLevel(key);
    // Asked for after the save, so that a newly written level can turn up in the load list.
    tools.content.RescanSoon();
}

void DrawScenePanel(EditorTools& tools)
{
    ImGui::SetNextWindowPos(ImVec2(16.0f, 16.0f), ImGuiCond_FirstUseEver);
    ImGui::SetNextWindowSize(ImVec2(440.0f, 620.0f), ImGuiCond_FirstUseEver);
    if (!ImGui::Begin("Scene")) {
        // End is due even when Begin answers false, as for a collapsed window; EndChild below
        // follows the same rule.
        ImGui::End();
        return;
    }
    DrawModeBar(tools);
    ImGui::Separator();
    DrawLevelFiles(tools);
    ImGui::Separator();
    if (ImGui::BeginChild("tree", ImVec2(0.0f, 200.0f), true))
        DrawTree(tools);
    ImGui::EndChild();
    ImGui::Separator();
    DrawObjectInspector(tools);
    ImGui::End();
}

}  // namespace Game::Editor
